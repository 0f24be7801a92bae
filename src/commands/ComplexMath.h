// Complex functions in the exact forms the calculator computes them in, every step
// checked for floating-point faults. The standard library's complex functions use other
// (better scaled) formulas, whose last digits would differ from the calculator's.
#pragma once

#include "commands/ScalarMath.h"
#include "objects/Complex.h"

namespace tarsel {

struct ComplexNumber {
    CheckedDouble re = 0.0;
    CheckedDouble im = 0.0;
};

ComplexNumber ValueOf(const CComplex& z);
CItem ComplexItem(ComplexNumber z);

// Component sums and differences (no cleanup), the product and the quotient; a zero
// divisor fails with an invalid operation (0 / 0).
ComplexNumber operator+(ComplexNumber a, ComplexNumber b);
ComplexNumber operator-(ComplexNumber a, ComplexNumber b);
ComplexNumber operator*(ComplexNumber a, ComplexNumber b);
ComplexNumber operator/(ComplexNumber a, ComplexNumber b);

// sqrt(re² + im²).
CheckedDouble Modulus(ComplexNumber z);

// The elementary functions the others are built on; angles in radians.
ComplexNumber Sqrt(ComplexNumber z);
ComplexNumber Ln(ComplexNumber z);
ComplexNumber Exp(ComplexNumber z);

ComplexNumber Power(ComplexNumber a, ComplexNumber b);
ComplexNumber Root(ComplexNumber a, ComplexNumber b);
ComplexNumber Inverse(ComplexNumber z);
ComplexNumber Square(ComplexNumber z);
ComplexNumber Sign(ComplexNumber z);
ComplexNumber TenToThe(ComplexNumber z);
ComplexNumber Log10(ComplexNumber z);

ComplexNumber Sin(ComplexNumber z);
ComplexNumber Cos(ComplexNumber z);
ComplexNumber Tan(ComplexNumber z);
ComplexNumber Asin(ComplexNumber z);
ComplexNumber Acos(ComplexNumber z);
ComplexNumber Atan(ComplexNumber z);
ComplexNumber Sinh(ComplexNumber z);
ComplexNumber Cosh(ComplexNumber z);
ComplexNumber Tanh(ComplexNumber z);
ComplexNumber Asinh(ComplexNumber z);
ComplexNumber Acosh(ComplexNumber z);
ComplexNumber Atanh(ComplexNumber z);

}  // namespace tarsel
