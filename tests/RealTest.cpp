// Number text and number parsing of reals. Expected texts are worked out from the
// display rules on the exact decimal value of each double, not taken from the code.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "engine/Error.h"
#include "objects/Locale.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

// Short names keep the case tables readable.
constexpr DisplayMode Std = DisplayMode::Std;
constexpr DisplayMode Fix = DisplayMode::Fix;
constexpr DisplayMode Sci = DisplayMode::Sci;
constexpr DisplayMode Eng = DisplayMode::Eng;

// The value together with its source text, so that a failure names the case.
#define REAL(x) #x, (x)

// The fields after expected have defaults: no grouping, the display form, a point and a comma.
// REAL fills label and value in one go.
struct FormatCase {
    const char* label;
    double value;
    DisplayMode mode;
    int digits;
    const char* expected;
    bool thousands = false;
    TextForm form = TextForm::Display;
    char16_t decimalPoint = u'.';
    char16_t thousandsSeparator = u',';
};

// Names the mode in failure messages; "?" covers a value outside the enumeration.
const char* ModeName(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::Std:
            return "STD";
        case DisplayMode::Fix:
            return "FIX";
        case DisplayMode::Sci:
            return "SCI";
        case DisplayMode::Eng:
            return "ENG";
    }
    return "?";
}

template <size_t N>
void CheckAll(const FormatCase (&cases)[N]) {
    for (const FormatCase& c : cases) {
        // A fresh NumberFormat for every case, so no setting carries over from an earlier case.
        NumberFormat format;
        format.mode = c.mode;
        format.digits = c.digits;
        format.thousands = c.thousands;
        format.decimalPoint = c.decimalPoint;
        format.thousandsSeparator = c.thousandsSeparator;
        // The result is turned into UTF-8 so it can be compared with the narrow literal.
        EXPECT_EQ(ToUtf8(FormatReal(c.value, format, c.form)), c.expected)
            << c.label << " in " << ModeName(c.mode) << ' ' << c.digits << " (thousands "
            << c.thousands << ", form " << static_cast<int>(c.form) << ")";
    }
}

constexpr FormatCase kExampleTable[] = {
    {REAL(0.0), Std, 0, "0"},
    {REAL(0.0), Fix, 2, "0.00"},
    {REAL(0.0), Fix, 0, "0."},
    {REAL(0.0), Sci, 2, "0.00E0"},
    {REAL(0.1 + 0.2), Std, 0, "0.3"},
    {REAL(0.25), Std, 0, "0.25"},
    {REAL(1.0 / 3.0), Std, 0, "3.33333333333333E-1"},
    {REAL(2.0 / 3.0), Std, 0, "6.66666666666667E-1"},
    {REAL(std::numbers::pi), Std, 0, "3.14159265358979"},
    {REAL(12345.678), Std, 0, "12345.678"},
    {REAL(1234567.5), Std, 0, "1,234,567.5", true, TextForm::Display},
    {REAL(1234567.5), Std, 0, "1234567.5", true, TextForm::Plain},
    {REAL(100.0), Std, 0, "100"},
    {REAL(1e14), Std, 0, "100000000000000"},
    {REAL(1e15), Std, 0, "1.E15"},
    {REAL(123456789012345678.0), Std, 0, "1.23456789012346E17"},
    {REAL(0.00001), Std, 0, "0.00001"},
    {REAL(1e-14), Std, 0, "0.00000000000001"},
    {REAL(1.5e-14), Std, 0, "1.5E-14"},
    {REAL(1e-15), Std, 0, "1.E-15"},
    {REAL(-0.0), Std, 0, "-0"},
    {REAL(1234.5678), Fix, 2, "1234.57"},
    {REAL(-0.5), Fix, 2, "-0.50"},
    {REAL(-0.001), Fix, 2, "-0.00"},
    {REAL(0.0001), Fix, 2, "0.00"},
    {REAL(0.006), Fix, 2, "0.01"},
    {REAL(2.5), Fix, 0, "3."},
    {REAL(0.3), Fix, 0, "0."},
    {REAL(1e12), Fix, 4, "1.0000E12"},
    {REAL(1.5), Fix, 15, "1.500000000000000E0"},
    {REAL(12345.0), Sci, 3, "1.235E4"},
    {REAL(12345.0), Sci, 0, "1.E4"},
    {REAL(12345.0), Eng, 3, "12.35E3"},
    {REAL(0.012345), Eng, 2, "12.3E-3"},
    {REAL(0.0012345), Eng, 2, "1.23E-3"},
    {REAL(999.9), Eng, 2, "1.00E3"},
    {REAL(123.0), Eng, 0, "100.E0"},
};
TEST(RealFormat, ExampleTable) {
    CheckAll(kExampleTable);
}

// Grouping never touches the exponent forms or the Hp48 form. ENG 1 keeps two significant digits,
// so 123 becomes 120.E0.
constexpr FormatCase kListedEdgeCases[] = {
    {REAL(12345678901234567.0), Std, 0, "1.23456789012346E16"},
    {REAL(1.2345678901234567), Std, 0, "1.23456789012346"},
    {REAL(12345.6), Fix, 15, "1.234560000000000E4"},
    {REAL(0.5), Fix, 15, "0.500000000000000"},
    {REAL(0.123456789012345), Std, 0, "1.23456789012345E-1"},
    {REAL(0.12345678901234), Std, 0, "0.12345678901234"},
    {REAL(123.0), Eng, 1, "120.E0"},
    {REAL(12345.0), Sci, 3, "1.235E4", true, TextForm::Display},
    {REAL(12345.0), Eng, 3, "12.35E3", true, TextForm::Display},
    {REAL(1e15), Std, 0, "1.E15", true, TextForm::Display},
    {REAL(123456789.0), Std, 0, "123456789", true, TextForm::Hp48},
};
TEST(RealFormat, ListedEdgeCases) {
    CheckAll(kListedEdgeCases);
}

// A half rounds away from zero, but only a true half of the exact binary value: 1.005 is
// stored below 1.005 and 0.005 above it.
constexpr FormatCase kHalves[] = {
    {REAL(0.5), Fix, 0, "1."},
    {REAL(1.5), Fix, 0, "2."},
    {REAL(-2.5), Fix, 0, "-3."},
    {REAL(0.125), Fix, 2, "0.13"},
    {REAL(-0.125), Fix, 2, "-0.13"},
    {REAL(1.005), Fix, 2, "1.00"},
    {REAL(2.675), Fix, 2, "2.67"},
    {REAL(0.045), Fix, 2, "0.04"},
    {REAL(0.125), Sci, 1, "1.3E-1"},
    {REAL(0.375), Sci, 1, "3.8E-1"},
    {REAL(1.25), Eng, 1, "1.3E0"},
    {REAL(1234567890123445.0), Std, 0, "1.23456789012345E15"},
    {REAL(100000000000000.5), Std, 0, "100000000000001"},
    {REAL(1.0000000000000002), Std, 0, "1"},
    {REAL(0.1), Sci, 15, "1.000000000000000E-1"},
    {REAL(0.1), Fix, 15, "0.100000000000000"},
    {REAL(0.005), Fix, 2, "0.01"},
    {REAL(0.015), Fix, 2, "0.01"},
};
// 0.125 and 0.375 are exact in binary, so their halves round up: 0.13 and 3.8E-1. 2.675 is stored
// just below, so it gives 2.67. In STD, 1234567890123445 is cut to 15 digits at an exact half and
// becomes 1.23456789012345E15.
TEST(RealFormat, HalvesRoundAwayFromZeroOnTheExactValue) {
    CheckAll(kHalves);
}

// A rounding that carries past the first digit moves the number into the next decade,
// which changes the exponent, the ENG group and, in STD, the choice of the plain form.
constexpr FormatCase kCarries[] = {
    {REAL(9.96), Sci, 1, "1.0E1"},
    {REAL(9.5), Sci, 0, "1.E1"},
    {REAL(9.999999999999999), Std, 0, "10"},
    {REAL(0.0996), Fix, 3, "0.100"},
    {REAL(99.96), Fix, 1, "100.0"},
    {REAL(0.000999999), Eng, 2, "1.00E-3"},
    {REAL(99999.5), Eng, 1, "100.E3"},
    {REAL(999999999999999.9), Std, 0, "1.E15"},
    {REAL(99999999999999.99), Std, 0, "100000000000000"},
    {REAL(999999.5), Fix, 0, "1,000,000.", true, TextForm::Display},
    {REAL(0.0095), Fix, 2, "0.01"},
};
// For example, 9.96 in SCI 1 rounds to 10.0 and so becomes 1.0E1, and 99999.5 in ENG 1 rounds to
// 1.0E5, which ENG writes as 100.E3.
TEST(RealFormat, CarryRaisesTheExponent) {
    CheckAll(kCarries);
}

// FIX writes plain digits only while the integer digits and the decimals fit in 15
// digits, judged by floor(log10 |x|) of the double: log10 rounds 9999999999999.998 up to
// exactly 13, so that number takes the exponent form like 1E13 does.
constexpr FormatCase kFixLimit[] = {
    {REAL(1234567890123.45), Fix, 2, "1234567890123.45"},
    {REAL(12345678901234.5), Fix, 1, "12345678901234.5"},
    {REAL(123456789012345.0), Fix, 0, "123456789012345."},
    {REAL(1e15), Fix, 0, "1.E15"},
    {REAL(1e13), Fix, 2, "1.00E13"},
    {REAL(9.5), Fix, 14, "9.50000000000000"},
    {REAL(10.5), Fix, 14, "1.05000000000000E1"},
    {REAL(0.123456789012345), Fix, 15, "0.123456789012345"},
    {REAL(9999999999999.998), Fix, 2, "1.00E13"},
    {REAL(999999999999999.9), Fix, 0, "1.E15"},
    {REAL(13.0), Fix, 0, "13."},
    // Zero counts as e0 = 0, so FIX 15 of zero takes the exponent form too.
    {REAL(0.0), Fix, 15, "0.000000000000000E0"},
    {REAL(0.0), Fix, 14, "0.00000000000000"},
    {REAL(1e-20), Fix, 15, "0.000000000000000"},
};
// The integer digits plus the decimals decide the form: 9.5 in FIX 14 needs 1 + 14 = 15 digits and
// stays plain, while 10.5 needs 16 and does not. 1e-20 has a negative e0, so it stays plain and
// rounds to zeros.
TEST(RealFormat, FixFallsBackToExponentFormPast15Digits) {
    CheckAll(kFixLimit);
}

constexpr FormatCase kNegatives[] = {
    {REAL(-0.0), Fix, 2, "-0.00"},
    {REAL(-0.0), Fix, 0, "-0."},
    {REAL(-0.0), Sci, 2, "-0.00E0"},
    {REAL(-0.0), Eng, 1, "-0.0E0"},
    {REAL(-0.0), Fix, 15, "-0.000000000000000E0"},
    {REAL(0.0), Eng, 2, "0.00E0"},
    {REAL(-1234.5678), Fix, 2, "-1234.57"},
    {REAL(-12345.0), Sci, 3, "-1.235E4"},
    {REAL(-0.012345), Eng, 2, "-12.3E-3"},
    {REAL(-1.0 / 3.0), Std, 0, "-3.33333333333333E-1"},
    {REAL(-1e15), Std, 0, "-1.E15"},
    {REAL(-12345.678), Std, 0, "-12345.678"},
    {REAL(-100.0), Std, 0, "-100"},
    {REAL(-999999999999999.0), Std, 0, "-999,999,999,999,999", true, TextForm::Display},
    {REAL(-0.00001), Std, 0, "-0.00001"},
    {REAL(-999.9), Eng, 2, "-1.00E3"},
};
// Negative zero keeps its sign in every mode, and -0.001 in FIX 2 rounds to -0.00 with the sign
// kept.
TEST(RealFormat, NegativeValuesAndNegativeZero) {
    CheckAll(kNegatives);
}

// ENG exponents are multiples of three, also below one: -1 mod 3 is 2.
constexpr FormatCase kEngNegativeExponents[] = {
    {REAL(0.5), Eng, 2, "500.E-3"},          {REAL(0.05), Eng, 2, "50.0E-3"},
    {REAL(1e-7), Eng, 3, "100.0E-9"},        {REAL(1.5e-10), Eng, 1, "150.E-12"},
    {REAL(0.00012345), Eng, 4, "123.45E-6"}, {REAL(0.001), Eng, 0, "1.E-3"},
};
// 0.5 has exponent -1, which falls in the group of -3, so ENG 2 writes 500.E-3 with three
// significant digits.
TEST(RealFormat, EngWithNegativeExponents) {
    CheckAll(kEngNegativeExponents);
}

constexpr FormatCase kStdDigits[] = {
    {REAL(std::numbers::pi), Std, 3, "3.14159265358979"},
    {REAL(1.0), Std, 0, "1"},
    {REAL(100.5), Std, 0, "100.5"},
    {REAL(0.000123), Std, 0, "0.000123"},
};
// The digit count given with STD has no effect: pi in STD 3 still shows 15 significant digits.
TEST(RealFormat, StdTrimsAndIgnoresTheDigitCount) {
    CheckAll(kStdDigits);
}

// Groups only in the display and standard forms and only with four or more integer
// digits.
constexpr FormatCase kThousands[] = {
    {REAL(1234.0), Std, 0, "1,234", true, TextForm::Standard},
    {REAL(12345.0), Std, 0, "12,345", true, TextForm::Standard},
    {REAL(123456.0), Std, 0, "123,456", true, TextForm::Standard},
    {REAL(1234567.0), Std, 0, "1,234,567", true, TextForm::Standard},
    {REAL(12345678.0), Std, 0, "12,345,678", true, TextForm::Standard},
    {REAL(123456789.0), Std, 0, "123,456,789", true, TextForm::Standard},
    {REAL(1234567890.0), Std, 0, "1,234,567,890", true, TextForm::Standard},
    {REAL(12345678901.0), Std, 0, "12,345,678,901", true, TextForm::Standard},
    {REAL(123456789012.0), Std, 0, "123,456,789,012", true, TextForm::Standard},
    {REAL(1234567890123.0), Std, 0, "1,234,567,890,123", true, TextForm::Standard},
    {REAL(12345678901234.0), Std, 0, "12,345,678,901,234", true, TextForm::Standard},
    {REAL(123456789012345.0), Std, 0, "123,456,789,012,345", true, TextForm::Standard},
    {REAL(123.0), Std, 0, "123", true, TextForm::Display},
    {REAL(1234.5), Std, 0, "1234.5", true, TextForm::Hp48},
    {REAL(-1234567.5), Std, 0, "-1,234,567.5", true, TextForm::Display},
    {REAL(-1234.0), Fix, 0, "-1,234.", true, TextForm::Display},
    {REAL(1234567.891), Fix, 2, "1,234,567.89", true, TextForm::Standard},
    {REAL(1234567.891), Fix, 2, "1234567.89", true, TextForm::Plain},
    {REAL(0.5), Std, 0, "0.5", true, TextForm::Display},
};
// Groups are counted from the point leftwards. A minus sign goes before the first group, and FIX
// keeps its trailing point after the last group.
TEST(RealFormat, ThousandsGrouping) {
    CheckAll(kThousands);
}

// A whole number below 1E15 in STD is its FIX 0 text without the point, grouped alike:
// STD writes such numbers at once, FIX rounds their decimal expansion.
TEST(RealFormat, WholeNumbersInStdAreTheirFixDigits) {
    // The fixed seed makes every run draw the same values.
    std::mt19937_64 random(15);
    for (int i = 0; i < 30000; ++i) {
        // The limit cycles through 10 to 1E15, so the truncated values cover every count of
        // integer digits up to 15, and odd rounds are negated.
        const double limit = std::pow(10.0, 1 + i % 15);  // every digit count in turn
        double value = std::trunc(std::uniform_real_distribution<double>(1.0, limit)(random));
        if (i % 2 == 1) value = -value;
        for (const bool thousands : {false, true}) {
            NumberFormat format;
            format.thousands = thousands;
            const Text std = FormatReal(value, format, TextForm::Display);
            format.mode = Fix;
            format.digits = 0;
            // FIX 0 ends in a point, so the STD text plus "." must be the same string.
            EXPECT_EQ(ToUtf8(std) + ".", ToUtf8(FormatReal(value, format, TextForm::Display)))
                << std::fixed << value;
        }
    }
}

constexpr FormatCase kLocaleCharacters[] = {
    {REAL(1234.5678), Fix, 2, "1234,57", false, TextForm::Display, u',', u','},
    {REAL(1234.5678), Fix, 2, "1.234,57", true, TextForm::Display, u',', u'.'},
    {REAL(1234567.5), Std, 0, "1'234'567,5", true, TextForm::Display, u',', u'\''},
    {REAL(1e15), Std, 0, "1,E15", false, TextForm::Display, u',', u','},
    {REAL(0.0), Fix, 0, "0,", false, TextForm::Display, u',', u','},
    {REAL(1.0 / 3.0), Std, 0, "3,33333333333333E-1", false, TextForm::Display, u',', u','},
    {REAL(0.25), Std, 0, "0,25", false, TextForm::Display, u',', u','},
    {REAL(100.0), Std, 0, "100", false, TextForm::Display, u',', u','},
    {REAL(0.012345), Eng, 2, "12,3E-3", false, TextForm::Display, u',', u','},
};
// When thousands is false, the separator is never written, even when it is the same character as
// the decimal point.
TEST(RealFormat, OtherDecimalPointAndSeparator) {
    CheckAll(kLocaleCharacters);
}

// The ends of the double range, subnormals included, in every mode.
constexpr FormatCase kExtremes[] = {
    {REAL(1e308), Std, 0, "1.E308"},
    {REAL(1e308), Fix, 2, "1.00E308"},
    {REAL(1e308), Sci, 3, "1.000E308"},
    {REAL(1e308), Eng, 2, "100.E306"},
    {REAL(std::numeric_limits<double>::max()), Std, 0, "1.79769313486232E308"},
    {REAL(std::numeric_limits<double>::max()), Fix, 0, "2.E308"},
    {REAL(std::numeric_limits<double>::max()), Sci, 15, "1.797693134862316E308"},
    {REAL(std::numeric_limits<double>::max()), Eng, 0, "200.E306"},
    {REAL(std::numeric_limits<double>::denorm_min()), Std, 0, "4.94065645841247E-324"},
    {REAL(std::numeric_limits<double>::denorm_min()), Fix, 2, "0.00"},
    {REAL(std::numeric_limits<double>::denorm_min()), Fix, 15, "0.000000000000000"},
    {REAL(std::numeric_limits<double>::denorm_min()), Sci, 2, "4.94E-324"},
    {REAL(std::numeric_limits<double>::denorm_min()), Eng, 2, "4.94E-324"},
    {REAL(-std::numeric_limits<double>::denorm_min()), Fix, 2, "-0.00"},
    {REAL(-std::numeric_limits<double>::denorm_min()), Sci, 0, "-5.E-324"},
    {REAL(std::numeric_limits<double>::min()), Std, 0, "2.2250738585072E-308"},
    {REAL(std::numeric_limits<double>::min()), Fix, 4, "0.0000"},
    {REAL(std::numeric_limits<double>::min()), Sci, 3, "2.225E-308"},
    {REAL(std::numeric_limits<double>::min()), Eng, 3, "22.25E-309"},
    {REAL(std::numeric_limits<double>::min()), Sci, 15, "2.225073858507201E-308"},
    {REAL(1e-300), Eng, 1, "1.0E-300"},
    {REAL(1e23), Std, 0, "1.E23"},
};
// Rounding can raise the leading digit: the largest double in FIX 0 keeps one significant digit,
// so 1.797... becomes 2.E308. The smallest normal double has exponent -308, which ENG moves to
// -309, giving 22.25E-309.
TEST(RealFormat, ExtremeMagnitudes) {
    CheckAll(kExtremes);
}
// Only non-empty text is required for infinities and NaN; the exact text is not checked.
TEST(RealFormat, NonFiniteValuesStillGiveText) {
    const double values[] = {std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        for (DisplayMode mode : {Std, Fix, Sci, Eng}) {
            for (int digits : {0, 4, 15}) {
                NumberFormat format;
                format.mode = mode;
                format.digits = digits;
                format.thousands = true;
                EXPECT_FALSE(FormatReal(value, format, TextForm::Display).empty())
                    << value << " in " << ModeName(mode) << ' ' << digits;
            }
        }
    }
}

// --- Parsing ---------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    // The expected value is compared bit for bit, so the sign of a zero counts.
    double expected;  // compared bit for bit, so the sign of a zero counts
    // Some cases parse with a comma as the decimal point instead.
    char16_t decimalPoint = u'.';
};

// Four hundred nines is about 1E400, far past the largest double.
const std::string kLongMantissa(400, '9');
// The digit 1 falls at the 401st decimal place, so the value is about 1E-401.
const std::string kTinyFraction = "0." + std::string(400, '0') + "1";

TEST(RealParse, AcceptedTexts) {
    const ParseCase cases[] = {
        {"0", 0.0},
        {"123", 123.0},
        {"1.5", 1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"+5", 5.0},
        {"-5", -5.0},
        {"-0", -0.0},
        {"-0.0", -0.0},
        {"1e3", 1000.0},
        {"1E3", 1000.0},
        {"1e+3", 1000.0},
        {"1E-3", 0.001},
        {"-1.5e-3", -0.0015},
        {"0.30000000000000004", 0.1 + 0.2},
        {"12345678901234567890", 12345678901234567890.0},
        // The longest prefix that forms a number counts; the rest is ignored.
        {"5+3", 5.0},
        {"1.2.3", 1.2},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1E-", 1.0},
        {"2e5e3", 2e5},
        {"1.5e3.2", 1500.0},
        {"12--3", 12.0},
        {"-7-", -7.0},
        // No number at the start at all: zero, without a sign.
        {".", 0.0},
        {"-.", 0.0},
        {"+.", 0.0},
        {"-", 0.0},
        {"+", 0.0},
        {"", 0.0},
        {"e5", 0.0},
        {"-e5", 0.0},
        {"+-5", 0.0},
        {"-+5", 0.0},
        {"--5", 0.0},
        // The ends of the range and exponents that bring a number back into it.
        {"1e308", 1e308},
        {"-1e308", -1e308},
        {"1.7976931348623158e308", std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", std::numeric_limits<double>::min()},
        {"0.00001e313", 1e308},
        {"100000e-310", 1e-305},
        {"0e400", 0.0},
        {"-0e400", -0.0},
        {"0.0e-99999999999999999999", 0.0},
        // Another decimal point: its first occurrence is the point.
        {"1,5", 1.5, u','},
        {"-1,5e2", -150.0, u','},
        {",5", 0.5, u','},
        {"1,5,3", 1.5, u','},
        {",", 0.0, u','},
        {"-,", 0.0, u','},
        {"1e3", 1000.0, u','},
    };
    for (const ParseCase& c : cases) {
        // The value starts as NaN, and no expected value in the table is NaN, so a value left
        // unset could never pass.
        double value = std::numeric_limits<double>::quiet_NaN();
        try {
            value = ParseRealValue(FromUtf8(c.text), c.decimalPoint);
        } catch (const xCommand& error) {
            ADD_FAILURE() << '"' << c.text << "\" raised error " << error.GetErrorNumber();
            // A thrown case has no value to compare, so the loop moves on to the next case.
            continue;
        }
        // Comparing the bit patterns tells -0.0 from 0.0, which plain == would not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.expected))
            << '"' << c.text << "\" gave " << value << " (sign " << std::signbit(value)
            << "), expected " << c.expected << " (sign " << std::signbit(c.expected) << ")";
    }
}

struct ParseErrorCase {
    std::string text;
    int error;
    char16_t decimalPoint = u'.';
};

TEST(RealParse, RejectedTexts) {
    const ParseErrorCase cases[] = {
        // Characters other than digits, the point, signs and exponent letters; every
        // character counts, also those after the number.
        {"1a", kErrInvalidSyntax},
        {"abc", kErrInvalidSyntax},
        {"1 2", kErrInvalidSyntax},
        {" 1", kErrInvalidSyntax},
        {"5+3a", kErrInvalidSyntax},
        {"inf", kErrInvalidSyntax},
        {"nan", kErrInvalidSyntax},
        {"0x10", kErrInvalidSyntax},
        {"1_000", kErrInvalidSyntax},
        {"1,5", kErrInvalidSyntax},
        {"\xEF\xBC\x91", kErrInvalidSyntax},  // a full-width digit one
        {"1.5", kErrInvalidSyntax, u','},
        {"1,5.3", kErrInvalidSyntax, u','},
        // Out of range: infinite results overflow, the rest underflows.
        {"1e400", kErrOverflow},
        {"-1e400", kErrOverflow},
        {"1e+400", kErrOverflow},
        {"123456e400", kErrOverflow},
        {"0.0000001e400", kErrOverflow},
        {"1.7976931348623159e308", kErrOverflow},
        {"1e99999999999999999999", kErrOverflow},
        {kLongMantissa, kErrOverflow},
        {"1,0e400", kErrOverflow, u','},
        {"1e-400", kErrUnderflow},
        {"-1e-400", kErrUnderflow},
        {"100e-401", kErrUnderflow},
        {"0.001e-400", kErrUnderflow},
        {"1e-99999999999999999999", kErrUnderflow},
        {kTinyFraction, kErrUnderflow},
        // A result below the smallest normal number is an underflow too, even though a
        // subnormal double can hold it approximately.
        {"1e-310", kErrUnderflow},
        {"-1e-310", kErrUnderflow},
        {"1000e-311", kErrUnderflow},
        {"4.9406564584124654e-324", kErrUnderflow},
        {"2.2250738585072011e-308", kErrUnderflow},
    };
    for (const ParseErrorCase& c : cases) {
        // Texts longer than 40 characters are shortened in messages, so the long cases stay
        // readable.
        const std::string shown = c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text;
        try {
            const double value = ParseRealValue(FromUtf8(c.text), c.decimalPoint);
            // Getting here means no error was thrown, which is a failure.
            ADD_FAILURE() << '"' << shown << "\" gave " << value << ", expected error " << c.error;
        } catch (const xCommand& error) {
            EXPECT_EQ(error.GetErrorNumber(), c.error) << '"' << shown << '"';
            // Errors from parsing carry no command name.
            EXPECT_TRUE(error.GetCommandName().empty()) << '"' << shown << '"';
        }
    }
}

// ParseReal reads the decimal point of the process-wide locale characters.
TEST(RealParse, ParseRealUsesTheLocaleDecimalPoint) {
    // The process-wide characters are saved here and put back once the calls have finished, so
    // later tests see the old decimal point.
    const LocaleCharacters saved = GetLocaleCharacters();
    LocaleCharacters comma = saved;
    comma.decimalPoint = u',';
    SetLocaleCharacters(comma);
    double parsed = 0.0;
    int error = 0;
    try {
        const CItem item = ParseReal(u"2,5");
        const CReal* real = As<CReal>(item);
        // A result that is not a real gives -1.0, so the check on parsed fails.
        parsed = real ? real->Value() : -1.0;
        // With the comma as the point, "2.5" must throw Invalid syntax, and error records that
        // number. If "2,5" had thrown instead, parsed would stay 0.
        ParseReal(u"2.5");
    } catch (const xCommand& e) {
        error = e.GetErrorNumber();
    }
    SetLocaleCharacters(saved);
    EXPECT_EQ(parsed, 2.5);
    EXPECT_EQ(error, kErrInvalidSyntax);
}

}  // namespace
}  // namespace tarsel
