#include "commands/ScalarMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/Error.h"
#include "objects/Real.h"

namespace tarsel {

double CancellationCleanup(double p, double q, double r) {
    if (!std::isfinite(r)) return r;  // an overflow or invalid operation fails the command anyway
    // Cheap tests that settle most cases without logarithms: a result at least as large as
    // p has an exponent no smaller than p's, and operands whose binary exponents differ
    // by more than 4 (a factor above 16) cannot share their decimal exponent.
    if (std::fabs(r) >= std::fabs(p)) return r;
    if (p != 0.0 && q != 0.0 && std::abs(std::ilogb(p) - std::ilogb(q)) > 4) return r;
    return WithoutFloatingPointFlags([&] {
        const int d = DecimalExponent(p);
        if (d != DecimalExponent(q)) return r;
        const int resultExponent = DecimalExponent(r);
        if (resultExponent >= d) return r;
        if (d - resultExponent > 15) return 0.0;
        return RoundAtPlace(r, 14 - d, true);
    });
}

double Nudge(double x) {
    const int e = DecimalExponent(x);
    if (x == 0.0 || e >= 28) return 0.0;
    // For x below about 1e-294 the nudge is subnormal; it is no less a helper value, and
    // its underflow must not fail the command that uses it.
    return WithoutFloatingPointFlags([&] { return std::copysign(std::pow(10.0, e - 14), x); });
}

double RoundAtPlace(double a, int n, bool halfUp) {
    const double half = halfUp ? 0.5 : 0.0;
    const bool scaleIsNormal = n >= -300 && n <= 300;
    const bool a_IsNormal = a == 0.0 || std::fabs(a) >= DBL_MIN;
    if (scaleIsNormal && a_IsNormal && std::abs(DecimalExponent(a) + n) <= 300) {
        const double scale = std::pow(10.0, n);
        return std::floor(a * scale + half) / scale;
    }
    // 10^n or the scaled value is beyond the double range (operands near either end of
    // it): the same rounding with the exponent range of long double, where nothing
    // overflows or underflows; only the final result can still leave the double range.
    const long double scale = std::pow(10.0L, n);
    return static_cast<double>(std::floor(static_cast<long double>(a) * scale + half) / scale);
}

double Gamma(double y) {
    const CheckedDouble t = y - 1.0;
    const CheckedDouble s = CheckedDouble(1.000000000190015) + 76.18009172947146 / (t + 1.0) -
                            86.50532032941678 / (t + 2.0) + 24.01409824083091 / (t + 3.0) -
                            1.231739572450155 / (t + 4.0) + 0.001208650973866179 / (t + 5.0) -
                            5.395239384953e-6 / (t + 6.0);
    const CheckedDouble u = t + 5.5;
    // In the order written, so that for large y the power's overflow comes first.
    const CheckedDouble power = Pow(u, t + 0.5);
    const CheckedDouble exponential = Exp(-u);
    return (Sqrt(2.0 * std::numbers::pi) * power * exponential * s).Value();
}

double Factorial(double x) {
    x = std::min(x, 200.0);
    if (x != std::floor(x)) {
        if (x >= 0.0) return Gamma(x + 1.0);
        const CheckedDouble c = -x;
        const CheckedDouble sine = Sin(std::numbers::pi * c);
        return (std::numbers::pi / (sine * Gamma(c.Value()))).Value();
    }
    if (x < 0.0) return (x - 1.0) * 1.7976931348623157e308;  // overflows on purpose
    double product = 1.0;
    for (int k = 1; k <= static_cast<int>(x) && std::isfinite(product); ++k) product *= k;
    return product;
}

double Checked(double value) {
    CheckFloatingPointStatus();
    return value;
}

CheckedDouble Sqrt(CheckedDouble x) {
    return Checked(std::sqrt(x.Value()));
}
CheckedDouble Exp(CheckedDouble x) {
    return Checked(std::exp(x.Value()));
}
CheckedDouble Ln(CheckedDouble x) {
    return Checked(std::log(x.Value()));
}
CheckedDouble Pow(CheckedDouble x, CheckedDouble y) {
    return Checked(std::pow(x.Value(), y.Value()));
}
CheckedDouble Sin(CheckedDouble x) {
    return Checked(std::sin(x.Value()));
}
CheckedDouble Cos(CheckedDouble x) {
    return Checked(std::cos(x.Value()));
}
CheckedDouble Sinh(CheckedDouble x) {
    return Checked(std::sinh(x.Value()));
}
CheckedDouble Cosh(CheckedDouble x) {
    return Checked(std::cosh(x.Value()));
}
CheckedDouble Atan2(CheckedDouble y, CheckedDouble x) {
    return Checked(std::atan2(y.Value(), x.Value()));
}

}  // namespace tarsel
