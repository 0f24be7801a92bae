// The number helpers of the scalar commands against their plain definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "commands/ScalarMath.h"

namespace tarsel {
namespace {

int E(double x) {
    return x == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(x))));
}

// The cleanup as defined, without any of the shortcuts.
double PlainCleanup(double p, double q, double r) {
    if (E(p) != E(q) || E(r) >= E(p)) return r;
    const int d = E(p);
    if (d - E(r) > 15) return 0.0;
    const double scale = std::pow(10.0, 14 - d);
    return std::floor(r * scale + 0.5) / scale;
}

TEST(ScalarMath, CleanupMatchesItsDefinitionForOrdinaryMagnitudes) {
    std::mt19937 random(4);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0), nearby(-1e-3, 1e-3);
    std::uniform_int_distribution<int> exponent(-250, 250), sign(0, 1);
    for (int i = 0; i < 200000; ++i) {
        const double p =
            (sign(random) ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
        // Mostly operands close to each other, where the cleanup acts; some far apart.
        const double q = i % 4 ? p * (1.0 + nearby(random)) : p * mantissa(random);
        for (const double r : {p - q, p + q, p - (-q)}) {
            ASSERT_EQ(CancellationCleanup(p, q, r), PlainCleanup(p, q, r))
                << std::hexfloat << p << " " << q << " " << r;
        }
    }
}

// Whole numbers, which programs add and subtract most: every magnitude up to beyond 10^15,
// where the logarithm of a number just below a power of ten rounds up to it.
TEST(ScalarMath, CleanupMatchesItsDefinitionForWholeNumbers) {
    std::mt19937_64 random(9);
    std::uniform_int_distribution<int> digits(0, 16), near(-3, 3);
    const auto whole = [&] {
        const double power = std::pow(10.0, digits(random));
        const double x = random() % 2 ? power + near(random)
                                      : std::floor(std::ldexp(double(random() >> 11), -53) * power);
        return random() % 2 ? -x : x;
    };
    for (int i = 0; i < 200000; ++i) {
        const double p = whole();
        const double q = i % 3 ? whole() : p + near(random);
        for (const double r : {p - q, p + q}) {
            ASSERT_EQ(CancellationCleanup(p, q, r), PlainCleanup(p, q, r))
                << std::hexfloat << p << " " << q << " " << r;
        }
    }
    EXPECT_EQ(CancellationCleanup(999999999999999.0, 999999999999998.0, 1.0),
              PlainCleanup(999999999999999.0, 999999999999998.0, 1.0));
}

// The remainder is fmod's to the bit (a zero keeps the dividend's sign), on whole numbers
// on either side of 2^31, fractions, and what fmod fails on, without raising other error
// flags than fmod raises.
TEST(ScalarMath, RemainderIsTheLibrarysFmod) {
    constexpr int kErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;
    const double limit = 2147483648.0;
    std::vector<double> values = {0.0,   -0.0,      1.0,        -1.0,     2.0,       -2.0,
                                  3.0,   7.0,       -7.0,       0.5,      -2.5,      1e-300,
                                  1e300, limit - 1, -limit + 1, limit,    -limit,    limit + 1,
                                  1e15,  -1e15,     9e15,       INFINITY, -INFINITY, NAN};
    std::mt19937_64 random(31);
    std::uniform_int_distribution<std::int64_t> whole(-5000000000, 5000000000);
    for (int i = 0; i < 600; ++i) {
        const double value = static_cast<double>(whole(random) >> (i % 33));
        values.push_back(i % 5 == 0 ? value / 8 : value);  // a fifth with fractions
    }
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    for (const double a : values) {
        for (const double b : values) {
            std::feclearexcept(FE_ALL_EXCEPT);
            const double expected = std::fmod(a, b);
            const int expectedFlags = std::fetestexcept(kErrorFlags);
            std::feclearexcept(FE_ALL_EXCEPT);
            const double remainder = Remainder(a, b);
            ASSERT_EQ(std::fetestexcept(kErrorFlags), expectedFlags) << a << " " << b;
            if (std::isnan(expected))
                ASSERT_TRUE(std::isnan(remainder)) << a << " " << b;
            else
                ASSERT_EQ(bits(remainder), bits(expected)) << a << " " << b;
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(ScalarMath, HelpersRaiseNoFaultNearTheEndsOfTheRange) {
    for (const double x : {1e-300, -3e-305, 2.2250738585072014e-308, 5e-320, 1.1e308}) {
        const double p = x * 1.5, r = x * 0.5;
        std::feclearexcept(FE_ALL_EXCEPT);
        const double cleaned = CancellationCleanup(p, x, r);
        const double nudge = Nudge(x);
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO))
            << x;
        EXPECT_EQ(nudge, 0.0) << x;  // too small to move x to another whole number
        EXPECT_NEAR(cleaned / r, 1.0, 1e-14) << x;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(ScalarMath, NudgeIsOneUnitOfTheFifteenthDigit) {
    EXPECT_EQ(Nudge(2.5), 1e-14);
    EXPECT_EQ(Nudge(-123.0), -1e-12);
    EXPECT_EQ(Nudge(9.9e27), 1e13);
    EXPECT_EQ(Nudge(1e28), 0.0);
    EXPECT_EQ(Nudge(0.0), 0.0);
    EXPECT_EQ(Nudge(-1e-293), -1e-307);
}

TEST(ScalarMath, RoundAtPlaceAgreesAcrossTheWideRangeBoundary) {
    // Just inside and just outside the plain double range of the scale, the two ways
    // round alike.
    EXPECT_DOUBLE_EQ(RoundAtPlace(1.23456e-290, 294, true), 1.2346e-290);
    EXPECT_DOUBLE_EQ(RoundAtPlace(1.23456e-300, 304, true), 1.2346e-300);
    EXPECT_DOUBLE_EQ(RoundAtPlace(1.23456e-300, 304, false), 1.2345e-300);
    EXPECT_DOUBLE_EQ(RoundAtPlace(9.87654e300, -297, true), 9.877e300);
    EXPECT_DOUBLE_EQ(RoundAtPlace(9.87654e305, -302, true), 9.877e305);
    EXPECT_DOUBLE_EQ(RoundAtPlace(-9.87654e305, -302, false), -9.877e305);
    EXPECT_EQ(RoundAtPlace(-2.55, 1, false), -2.6);
}

// 10^n as the library's pow gives it at run time, the exponent hidden from the compiler,
// which would fold it correctly rounded.
double PowerOfTen(int n) {
    volatile int hidden = n;
    return std::pow(10.0, static_cast<int>(hidden));
}

// Inside the plain double range both are their definitions with the library's pow, to
// the bit: at every decimal place, for values of every magnitude.
TEST(ScalarMath, NudgeAndRoundingAreTheirDefinitionsWithPow) {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int e = DBL_MIN_10_EXP + 14; e < 28; ++e) {
        const double x = mantissa(random) * std::pow(10.0, e);
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(x))));
        if (x == 0.0 || exponent - 14 < DBL_MIN_10_EXP || exponent >= 28) continue;
        ASSERT_EQ(Nudge(x), std::copysign(PowerOfTen(exponent - 14), x)) << x;
    }
    for (int n = DBL_MIN_10_EXP; n <= DBL_MAX_10_EXP; ++n) {
        for (int i = 0; i < 4; ++i) {
            // a * 10^n well inside the range, as the plain steps need
            const double a = mantissa(random) * std::pow(10.0, std::clamp(-n, -300, 300) + i - 2);
            const double scale = PowerOfTen(n);
            ASSERT_EQ(RoundAtPlace(a, n, true), std::floor(a * scale + 0.5) / scale)
                << a << " " << n;
            ASSERT_EQ(RoundAtPlace(a, n, false), std::floor(a * scale) / scale) << a << " " << n;
        }
    }
}

TEST(ScalarMath, GammaSeriesValues) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(Gamma(1.5), 0.8862269254527967);
    EXPECT_EQ(Factorial(-0.5), 1.7724538509089791);
    EXPECT_EQ(Factorial(5), 120);
}

}  // namespace
}  // namespace tarsel
