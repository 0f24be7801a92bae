// Arithmetic, powers and logarithms on real and complex numbers.
#include <cmath>
#include <functional>

#include "commands/Families.h"
#include "commands/RealFunctions.h"
#include "commands/ScalarCallbacks.h"
#include "commands/ScalarMath.h"

namespace tarsel {

double Negate(double x) {
    return -x;
}
double Absolute(double x) {
    return std::fabs(x);
}
double SignOf(double x) {
    return x == 0.0 ? 0.0 : x / std::fabs(x);
}
double Percent(double a, double b) {
    return a * b / 100.0;
}

namespace {

// A sum or difference, cleaned up with its two operands. Op is std::plus or std::minus.
template <class Op>
double Cleaned(double a, double b) {
    return CancellationCleanup(a, b, Op{}(a, b));
}

// Each part is cleaned up with its own two operand parts.
template <class Op>
CItem CleanedComplex(const CComplex& a, const CComplex& b) {
    return Make<CComplex>(Cleaned<Op>(a.Re(), b.Re()), Cleaned<Op>(a.Im(), b.Im()));
}

double Times(double a, double b) {
    return a * b;
}

double Over(double a, double b) {
    return a / b;
}

ComplexNumber Product(ComplexNumber a, ComplexNumber b) {
    return a * b;
}

ComplexNumber Quotient(ComplexNumber a, ComplexNumber b) {
    return a / b;
}

// A real power without a real answer (a negative base, an overflow, ...) is the complex
// power of (a, 0) and (b, 0).
CItem RealPower(double a, double b) {
    const double value = std::pow(a, b);
    if (!FaultRaised(value)) return CItem::Real(value);
    return ComplexItem(Power({a, 0.0}, {b, 0.0}));
}

CItem PowerOfReals(const CReal& a, const CReal& b) {
    return RealPower(a.Value(), b.Value());
}

// The real root is the power 1 / b, with the power's complex continuation.
CItem RootOfReals(const CReal& a, const CReal& b) {
    return RealPower(a.Value(), Checked(1.0 / b.Value()));
}

// The two as number functions, where they have a real answer (see Continuing).
double PowerValue(double a, double b) {
    return std::pow(a, b);
}
double RootValue(double a, double b) {
    return std::pow(a, 1.0 / b);
}

double Invert(double x) {
    return 1.0 / x;
}
double Squared(double x) {
    return x * x;
}
double SquareRoot(double x) {
    return std::sqrt(x);
}

ComplexNumber Negate(ComplexNumber z) {
    return {-z.re, -z.im};
}

CItem AbsoluteComplex(const CComplex& z) {
    return CItem::Real(Modulus(ValueOf(z)).Value());
}

double PercentChange(double a, double b) {
    return (b - a) * 100.0 / a;
}
double PercentTotal(double a, double b) {
    return b * 100.0 / a;
}

// The remainder takes the sign of the divisor; a zero divisor leaves a as it is.
double Modulo(double a, double b) {
    if (b == 0.0) return a;
    const double r = Remainder(a, b);
    if ((r < 0.0 && b > 0.0) || (r > 0.0 && b < 0.0)) return r + b;
    return r;
}

double Exponential(double x) {
    return std::exp(x);
}
double PowerOfTen(double x) {
    return std::pow(10.0, x);
}
double NaturalLog(double x) {
    return std::log(x);
}
double CommonLog(double x) {
    return std::log10(x);
}

constexpr CommandImpl kCommands[] = {
    DefRealPair<&Cleaned<std::plus<>>>("+"),
    Def<&CleanedComplex<std::plus<>>>("+"),
    DefRealPair<&Cleaned<std::minus<>>>("-"),
    Def<&CleanedComplex<std::minus<>>>("-"),
    DefRealPair<&Times>("*"),
    Def<&OfComplexPair<&Product>>("*"),
    DefRealPair<&Over>("/"),
    Def<&OfComplexPair<&Quotient>>("/"),
    Continuing(Def<&PowerOfReals>("^"), &PowerValue),
    Def<&OfComplexPair<&Power>>("^"),
    Continuing(Def<&RootOfReals>("xroot"), &RootValue),
    Def<&OfComplexPair<&Root>>("xroot"),
    DefReal<&tarsel::Negate>("neg"),
    Def<&OfComplex<&Negate>>("neg"),
    DefReal<&Invert>("inv"),
    Def<&OfComplex<&Inverse>>("inv"),
    DefReal<&Squared>("sq"),
    Def<&OfComplex<&Square>>("sq"),
    DefRealOrComplex<&SquareRoot, &Sqrt>("sqrt"),
    Def<&OfComplex<&Sqrt>>("sqrt"),
    DefReal<&Absolute>("abs"),
    Def<&AbsoluteComplex>("abs"),
    DefReal<&SignOf>("sign"),
    Def<&OfComplex<&Sign>>("sign"),
    DefRealPair<&Percent>("%"),
    DefRealPair<&PercentChange>("%ch"),
    DefRealPair<&PercentTotal>("%t"),
    DefRealPair<&Modulo>("mod"),
    DefReal<&Exponential>("exp"),
    Def<&OfComplex<&Exp>>("exp"),
    DefReal<&PowerOfTen>("alog"),
    Def<&OfComplex<&TenToThe>>("alog"),
    DefRealOrComplex<&NaturalLog, &Ln>("ln"),
    Def<&OfComplex<&Ln>>("ln"),
    DefRealOrComplex<&CommonLog, &Log10>("log"),
    Def<&OfComplex<&Log10>>("log"),
};

}  // namespace

std::span<const CommandImpl> ArithmeticCommands() {
    return kCommands;
}

}  // namespace tarsel
