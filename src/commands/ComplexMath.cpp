/*
 * Complex arithmetic and elementary functions whose parts are CheckedDouble values, so each step
 * uses the CheckedDouble operations. The functions are built on the four operators and on one
 * another: Power and Root are Exp of an exponent times Ln, and the inverse trigonometric and
 * hyperbolic functions are Ln of an expression holding Sqrt. Products go through the two helpers
 * below, so the first fault met is the one of the formula read left to right. ValueOf and
 * ComplexItem convert between the stack's complex object and this number.
 */
#include "commands/ComplexMath.h"

#include <cmath>

namespace tarsel {
namespace {

const ComplexNumber kOne{1.0, 0.0};
const ComplexNumber kI{0.0, 1.0};
const ComplexNumber kMinusI{0.0, -1.0};

// Turns base 10 into base e: 10^z is e^(z·ln 10), and log10 z is ln z / ln 10.
const CheckedDouble kLn10 = std::log(10.0);

// p * q + r * s and p * q - r * s with the left product first: when both products are
// faulty, the error is the left one's, as when the formula is evaluated as written.
CheckedDouble SumOfProducts(CheckedDouble p, CheckedDouble q, CheckedDouble r, CheckedDouble s) {
    const CheckedDouble left = p * q;
    return left + r * s;
}

CheckedDouble DifferenceOfProducts(CheckedDouble p, CheckedDouble q, CheckedDouble r,
                                   CheckedDouble s) {
    const CheckedDouble left = p * q;
    return left - r * s;
}

// Compares the plain value, so -0.0 does not count as negative.
bool IsNegative(CheckedDouble x) {
    return x.Value() < 0.0;
}

}  // namespace

ComplexNumber ValueOf(const CComplex& z) {
    return {z.Re(), z.Im()};
}

CItem ComplexItem(ComplexNumber z) {
    return Make<CComplex>(z.re.Value(), z.im.Value());
}

ComplexNumber operator+(ComplexNumber a, ComplexNumber b) {
    return {a.re + b.re, a.im + b.im};
}

ComplexNumber operator-(ComplexNumber a, ComplexNumber b) {
    return {a.re - b.re, a.im - b.im};
}

ComplexNumber operator*(ComplexNumber a, ComplexNumber b) {
    const CheckedDouble re = DifferenceOfProducts(a.re, b.re, a.im, b.im);
    return {re, SumOfProducts(a.im, b.re, a.re, b.im)};
}

ComplexNumber operator/(ComplexNumber a, ComplexNumber b) {
    // The quotient is a times the conjugate of b, over |b|². For (1+2i)/(3+4i): c = 16 + 9 = 25,
    // re = 8 + 3 = 11, im = 6 - 4 = 2, giving 0.44 + 0.08i.
    const CheckedDouble c = SumOfProducts(b.im, b.im, b.re, b.re);
    const CheckedDouble re = SumOfProducts(a.im, b.im, a.re, b.re);
    const CheckedDouble im = DifferenceOfProducts(a.im, b.re, a.re, b.im);
    return {re / c, im / c};
}

CheckedDouble Modulus(ComplexNumber z) {
    return Sqrt(SumOfProducts(z.re, z.re, z.im, z.im));
}

ComplexNumber Sqrt(ComplexNumber z) {
    // On the negative real axis the root is exactly imaginary.
    if (IsNegative(z.re) && z.im.Value() == 0.0) return {0.0, Sqrt(-z.re)};
    // Elsewhere the root of the modulus turns by half the argument: for z = 2i, √2 at π/4 gives
    // about 1 + i.
    const CheckedDouble root = Sqrt(Modulus(z));
    const CheckedDouble h = Atan2(z.im, z.re) / 2.0;
    return {root * Cos(h), root * Sin(h)};
}

ComplexNumber Ln(ComplexNumber z) {
    return {Ln(Modulus(z)), Atan2(z.im, z.re)};
}

ComplexNumber Exp(ComplexNumber z) {
    const CheckedDouble scale = Exp(z.re);
    return {scale * Cos(z.im), scale * Sin(z.im)};
}

ComplexNumber Power(ComplexNumber a, ComplexNumber b) {
    return Exp(b * Ln(a));
}

ComplexNumber Root(ComplexNumber a, ComplexNumber b) {
    const ComplexNumber exponent = kOne / b;
    return Exp(exponent * Ln(a));
}

// The conjugate over |z|²; for z = 0 both parts are 0 / 0.
ComplexNumber Inverse(ComplexNumber z) {
    const CheckedDouble c = SumOfProducts(z.re, z.re, z.im, z.im);
    return {z.re / c, -z.im / c};
}

ComplexNumber Square(ComplexNumber z) {
    const CheckedDouble re = DifferenceOfProducts(z.re, z.re, z.im, z.im);
    return {re, 2.0 * z.re * z.im};
}

ComplexNumber Sign(ComplexNumber z) {
    const CheckedDouble m = Modulus(z);
    return {z.re / m, z.im / m};
}

ComplexNumber TenToThe(ComplexNumber z) {
    const CheckedDouble t = Exp(z.re * kLn10);
    return {t * Cos(z.im * kLn10), t * Sin(z.im * kLn10)};
}

ComplexNumber Log10(ComplexNumber z) {
    return {Ln(Modulus(z)) / kLn10, Atan2(z.im, z.re) / kLn10};
}

ComplexNumber Sin(ComplexNumber z) {
    return {Sin(z.re) * Cosh(z.im), Cos(z.re) * Sinh(z.im)};
}

ComplexNumber Cos(ComplexNumber z) {
    return {Cos(z.re) * Cosh(z.im), -Sin(z.re) * Sinh(z.im)};
}

ComplexNumber Tan(ComplexNumber z) {
    const CheckedDouble cosRe = Cos(z.re);
    const CheckedDouble sinhIm = Sinh(z.im);
    // The denominator is |cos z|², that is cos²(re) + sinh²(im).
    const CheckedDouble d = cosRe * cosRe + sinhIm * sinhIm;
    return {Sin(z.re) * cosRe / d, sinhIm * Cosh(z.im) / d};
}

ComplexNumber Asin(ComplexNumber z) {
    return kMinusI * Ln(kI * z + Sqrt(kOne - z * z));
}

ComplexNumber Acos(ComplexNumber z) {
    const ComplexNumber s = Sqrt(z * z - kOne);
    const double re = z.re.Value(), im = z.im.Value();
    // Picks z - s or z + s to keep the principal branch. Zero is left out: s = √-1 = i, so acos 0
    // = -i·ln(i) = π/2, where z - s would give -π/2.
    const bool belowFirstQuadrant = (re >= 0.0 && im <= 0.0) || (re < 0.0 && im >= 0.0);
    const bool zero = re == 0.0 && im == 0.0;
    return kMinusI * Ln(belowFirstQuadrant && !zero ? z - s : z + s);
}

ComplexNumber Atan(ComplexNumber z) {
    // The ratio equals (1 - iz)/(1 + iz), and atan z is (i/2)·ln of it. For z = 0 the ratio is 1,
    // giving 0.
    const ComplexNumber ratio = ComplexNumber{z.re, 1.0 + z.im} / ComplexNumber{-z.re, 1.0 - z.im};
    return ComplexNumber{0.0, 0.5} * Ln(ratio);
}

ComplexNumber Sinh(ComplexNumber z) {
    return {Sinh(z.re) * Cos(z.im), Cosh(z.re) * Sin(z.im)};
}

ComplexNumber Cosh(ComplexNumber z) {
    return {Cosh(z.re) * Cos(z.im), Sinh(z.re) * Sin(z.im)};
}

ComplexNumber Tanh(ComplexNumber z) {
    // Uses tanh z = (sinh 2x + i·sin 2y) / (cosh 2x + cos 2y).
    const CheckedDouble twiceRe = 2.0 * z.re;
    const CheckedDouble twiceIm = 2.0 * z.im;
    const CheckedDouble d = Cosh(twiceRe) + Cos(twiceIm);
    return {Sinh(twiceRe) / d, Sin(twiceIm) / d};
}

ComplexNumber Asinh(ComplexNumber z) {
    return Ln(z + Sqrt(z * z + kOne));
}

ComplexNumber Acosh(ComplexNumber z) {
    const ComplexNumber s = Sqrt(z * z - kOne);
    // For a negative real part z - s is taken instead of z + s, to stay on the principal branch.
    return Ln(IsNegative(z.re) ? z - s : z + s);
}

ComplexNumber Atanh(ComplexNumber z) {
    // atanh z = ½·ln((1 + z)/(1 - z)).
    const ComplexNumber ratio = ComplexNumber{1.0 + z.re, z.im} / ComplexNumber{1.0 - z.re, -z.im};
    return ComplexNumber{0.5, 0.0} * Ln(ratio);
}

}  // namespace tarsel
