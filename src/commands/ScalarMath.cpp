#include "commands/ScalarMath.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/Error.h"
#include "objects/Real.h"

namespace tarsel {

namespace {

// Below 10^14 the conversion to a 64-bit integer is exact and cuts toward zero as trunc
// does, in fewer instructions than trunc takes without SSE4.1 (every sum and difference
// asks this twice).
bool IsSmallWhole(double x) {
    return std::fabs(x) < 1e14 && x == static_cast<double>(static_cast<std::int64_t>(x));
}

}  // namespace

double CancellationCleanup(double p, double q, double r) {
    if (!std::isfinite(r)) return r;  // an overflow or invalid operation fails the command anyway
    // Cheap tests that settle most cases without logarithms: a result at least as large as
    // p has an exponent no smaller than p's, and operands whose binary exponents differ
    // by more than 4 (a factor above 16) cannot share their decimal exponent.
    if (std::fabs(r) >= std::fabs(p)) return r;
    // Whole operands below 10^14 have a whole, exactly computed result, and E(p) is at
    // most 14 however the logarithm rounds: the rounding at decimal place 14 - E(p) >= 0
    // would give that result back unchanged.
    if (IsSmallWhole(p) && IsSmallWhole(q)) return r;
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

double Remainder(double a, double b) {
    constexpr double kLimit = 2147483648.0;  // 2^31
    // Quiet comparisons: `<` on a NaN would raise the invalid flag, which fmod does not.
    if (std::isless(std::fabs(a), kLimit) && std::isless(std::fabs(b), kLimit)) {
        const auto i = static_cast<std::int32_t>(a);
        const auto j = static_cast<std::int32_t>(b);
        // A zero divisor is fmod's (NaN and the invalid flag); the dividend is above
        // INT32_MIN, so that -1 cannot overflow the division.
        if (i == a && j == b && j != 0) {
            const std::int32_t r = i % j;  // the sign of the dividend, as fmod's
            return r != 0 ? static_cast<double>(r) : std::copysign(0.0, a);
        }
    }
    return std::fmod(a, b);
}

namespace {

// std::pow(10.0, n) as the library computes it at run time: the exponent is hidden from
// the compiler, which would fold the powers of constants correctly rounded, and the
// library's differ from those in a few places (10^23 and 10^210 by one unit in the last
// place).
double LibraryPowerOfTen(int n) {
    volatile int hidden = n;
    return std::pow(10.0, static_cast<int>(hidden));
}

// The scale of decimal place n, std::pow(10.0, n), for the exponents of normal doubles
// (DBL_MIN_10_EXP to DBL_MAX_10_EXP, where it raises no error flag), worked out once: the
// library's pow was half the time of a whole part, and much of a rounding. (`alog` takes
// any real, and its own pow.)
double DecimalScale(int n) {
    static const auto kPowers = [] {
        std::array<double, DBL_MAX_10_EXP - DBL_MIN_10_EXP + 1> powers{};
        for (size_t i = 0; i < powers.size(); ++i)
            powers[i] = LibraryPowerOfTen(DBL_MIN_10_EXP + static_cast<int>(i));
        return powers;
    }();
    return kPowers[static_cast<size_t>(n - DBL_MIN_10_EXP)];
}

}  // namespace

double Nudge(double x) {
    const int e = DecimalExponent(x);
    // Below about 1e-293 the nudge would be a subnormal number; a value that small
    // cannot be nudged to another whole number, so its parts stand as they are.
    if (x == 0.0 || e >= 28 || e - 14 < DBL_MIN_10_EXP) return 0.0;
    return std::copysign(DecimalScale(e - 14), x);
}

namespace {

// floor(y + 0.5) or floor(y). Adding 0 would turn -0 into +0, so it is not added.
double FloorOf(double y, bool halfUp) {
    return std::floor(halfUp ? y + 0.5 : y);
}

// 2^53: from here on every double is a whole number.
constexpr double kWholeFrom = 9007199254740992.0;

}  // namespace

double RoundAtPlace(double a, int n, bool halfUp) {
    const int scaledExponent = DecimalExponent(a) + n;
    const bool plain = n >= DBL_MIN_10_EXP && n <= DBL_MAX_10_EXP &&
                       (a == 0.0 || (std::fabs(a) >= DBL_MIN && scaledExponent >= DBL_MIN_10_EXP &&
                                     scaledExponent < DBL_MAX_10_EXP));
    if (plain) {
        const double scale = DecimalScale(n);
        return FloorOf(a * scale, halfUp) / scale;
    }
    // 10^n or a * 10^n is beyond the normal double range (operands near either end of
    // it). The same steps with the exponent range of long double, the scaled value
    // rounded to a double as the plain steps round it; only the final result can
    // still leave the double range.
    const long double scale = std::pow(10.0L, n);
    const long double scaled = static_cast<long double>(a) * scale;
    if (std::fabs(scaled) >= kWholeFrom) return a;  // already whole at that place
    // Below 1 the scaled value may not be a normal double, and only its comparison
    // with -1, -0.5, 0 or 0.5 matters.
    const long double whole = std::fabs(scaled) < 1.0L
                                  ? std::floor(halfUp ? scaled + 0.5L : scaled)
                                  : FloorOf(static_cast<double>(scaled), halfUp);
    return static_cast<double>(whole / scale);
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

bool FaultRaised(double) {
    if (!RaisedErrorFlags()) return false;
    ClearFloatingPointStatus();
    return true;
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
