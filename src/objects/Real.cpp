#include "objects/Real.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/Error.h"
#include "objects/Locale.h"

namespace tarsel {
namespace {

// Decimal digits of a positive finite double: |x| = 0.digits × 10^position.
struct RoundedDigits {
    std::string digits;
    int position = 0;
};

constexpr int kProbePrecision = 40;  // more digits than any display keeps
// A double's exact decimal expansion has at most 767 significant digits.
constexpr int kExactPrecision = 770;

// Renders |x| in scientific notation with `precision` digits after the point and
// splits it into its significant digits and the exponent of the first one.
int RenderScientific(double magnitude, int precision, std::string& digits) {
    char buffer[800];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, precision);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    return exponent;
}

// Rounds a positive finite magnitude, halves away from zero on the exact decimal value
// of the double. `places` < 0 asks for `significant` significant digits; otherwise the
// digits are kept down to the `places`-th decimal (a fixed conversion, whose digit count
// grows by one when the rounding carries). Returns false when the result is zero.
bool RoundMagnitude(double magnitude, int significant, int places, RoundedDigits& out) {
    std::string digits;
    int exponent = RenderScientific(magnitude, kProbePrecision, digits);
    const bool fixed = places >= 0;
    const int keep = fixed ? exponent + 1 + places : significant;
    out.digits.clear();
    out.position = exponent + 1;
    if (keep < 0) return false;  // below a tenth of the last place kept
    const auto tailIsHalf = [&] {
        return digits[keep] == '5' && std::all_of(digits.begin() + keep + 1, digits.end(),
                                                  [](char c) { return c == '0'; });
    };
    if (tailIsHalf()) {
        // The probe rounded its last digit; only the exact expansion tells a true half
        // from a value just below it.
        exponent = RenderScientific(magnitude, kExactPrecision, digits);
    }
    out.digits.assign(digits, 0, static_cast<size_t>(keep));
    if (digits[keep] < '5') return keep > 0;
    int i = keep - 1;
    while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
    if (i >= 0) {
        ++out.digits[i];
    } else {
        out.digits.insert(out.digits.begin(), '1');
        ++out.position;
        if (!fixed) out.digits.pop_back();
    }
    return true;
}

// Decimal exponent of the leading digit of a number text out of a double's range: tells
// an overflow from an underflow. The exponent saturates, so that 1e99999999999999999999
// still counts as large.
long DecimalMagnitude(std::string_view number) {
    constexpr long kSaturation = 1'000'000'000;
    const size_t e = number.find_first_of("eE");
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view expText = number.substr(e + 1);
        const bool negative = !expText.empty() && expText.front() == '-';
        if (!expText.empty() && (expText.front() == '+' || expText.front() == '-'))
            expText.remove_prefix(1);
        for (char c : expText) exponent = std::min(exponent * 10 + (c - '0'), kSaturation);
        if (negative) exponent = -exponent;
        number = number.substr(0, e);
    }
    const size_t point = std::min(number.find('.'), number.size());
    const size_t firstDigit = number.find_first_of("123456789");
    if (firstDigit == std::string_view::npos) return exponent;
    const long shift = firstDigit < point ? static_cast<long>(point - firstDigit) - 1
                                          : -static_cast<long>(firstDigit - point);
    return exponent + shift;
}

Text NonFiniteText(double value) {
    if (std::isnan(value)) return u"NaN";
    return std::signbit(value) ? u"-Inf" : u"Inf";
}

// The placeholder of the decimal point in the digits FormatReal works on.
constexpr char kPoint = '\x01';

// The text of `r`, a number written with kPoint for its decimal point, in `format`'s
// characters: the decimal point, the thousands separator between the groups of its `L`
// integer digits (from `integerStart` on) where the format and form ask for them, and
// the exponent `written` where there is one.
Text WrittenText(const std::string& r, size_t integerStart, int L, const NumberFormat& format,
                 TextForm form, std::optional<int> written) {
    Text text;
    text.reserve(r.size() + 8);
    const bool group =
        format.thousands && (form == TextForm::Display || form == TextForm::Standard) && L >= 4;
    for (size_t i = 0; i < r.size(); ++i) {
        if (group && i > integerStart && i < integerStart + static_cast<size_t>(L) &&
            (integerStart + L - i) % 3 == 0)
            text.push_back(format.thousandsSeparator);
        text.push_back(r[i] == kPoint ? format.decimalPoint : static_cast<char16_t>(r[i]));
    }
    if (written) {
        text.push_back(u'E');
        const std::string exponent = std::to_string(*written);
        text.append(exponent.begin(), exponent.end());
    }
    return text;
}

}  // namespace

int DecimalExponent(double x) {
    if (x == 0.0 || !std::isfinite(x)) return 0;
    return static_cast<int>(std::floor(std::log10(std::fabs(x))));
}

Text FormatReal(double value, const NumberFormat& format, TextForm form) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const bool std_ = format.mode == DisplayMode::Std;
    // A whole number of up to 15 digits is all its digits in STD, as the rounding below
    // would give them, without the work: the commonest real of all, written at once.
    if (std_ && value != 0.0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        std::string r = value < 0 ? "-" : "";
        const size_t integerStart = r.size();
        r += std::to_string(static_cast<std::int64_t>(std::fabs(value)));
        return WrittenText(r, integerStart, static_cast<int>(r.size() - integerStart), format, form,
                           std::nullopt);
    }
    const int n = std::clamp(format.digits, 0, 15);
    const int k = std_ ? 14 : n;
    const double magnitude = std::fabs(value);

    RoundedDigits rounded;
    bool exponentForm = true;
    bool zeroSignificant = false;
    // FIX writes plain digits while the integer digits and the decimals fit in 15 digits,
    // judged by e0 = floor(log10 |x|) as the library computes it (0 for zero, so 0 in
    // FIX 15 takes the exponent form).
    const bool fixedConversion = format.mode == DisplayMode::Fix && DecimalExponent(value) < 15 - k;
    if (fixedConversion) {
        exponentForm = false;
        if (magnitude == 0.0 || !RoundMagnitude(magnitude, 0, k, rounded)) {
            rounded.digits.clear();
            rounded.position = -k;
        }
    } else if (magnitude == 0.0) {
        rounded.digits.assign(static_cast<size_t>(k + 1), '0');
        rounded.position = 1;
        zeroSignificant = true;
    } else {
        RoundMagnitude(magnitude, k + 1, -1, rounded);
    }

    std::string& D = rounded.digits;
    const int E = rounded.position - 1;
    int t = 0;
    if (std_) {
        const size_t lastNonZero = D.find_last_not_of('0');
        t = static_cast<int>(lastNonZero == std::string::npos ? D.size()
                                                              : D.size() - lastNonZero - 1);
        exponentForm = !(zeroSignificant || (E < 15 && E >= -t));
    }

    int L = 0;
    int written = 0;
    if (!exponentForm) {
        L = rounded.position;
    } else if (zeroSignificant) {
        L = 1;
    } else if (format.mode == DisplayMode::Eng) {
        const int m = ((E % 3) + 3) % 3;
        L = m + 1;
        written = E - m;
    } else {
        L = 1;
        written = E;
    }
    if (static_cast<int>(D.size()) < L) D.append(static_cast<size_t>(L) - D.size(), '0');

    std::string r;
    if (std::signbit(value)) r.push_back('-');
    const size_t integerStart = r.size();
    std::string_view fraction;
    if (L > 0) {
        r.append(D, 0, static_cast<size_t>(L));
        r.push_back(kPoint);
        fraction = std::string_view(D).substr(static_cast<size_t>(L));
    } else {
        r.push_back('0');
        r.push_back(kPoint);
        int z = -L;
        if (format.mode == DisplayMode::Fix) z = std::min(-L, n);
        r.append(static_cast<size_t>(z), '0');
        fraction = D;
    }
    r.append(fraction);
    if (std_) {
        r.resize(r.size() - static_cast<size_t>(std::min(t, 15 - L)));
        if (!exponentForm && r.back() == kPoint) r.pop_back();
    }

    return WrittenText(r, integerStart, L, format, form,
                       exponentForm ? std::optional<int>(written) : std::nullopt);
}

double ParseRealValue(TextView text, char16_t decimalPoint) {
    std::string ascii;
    ascii.reserve(text.size());
    bool pointSeen = false;
    for (char16_t c : text) {
        if (c == decimalPoint && !pointSeen) {
            ascii.push_back('.');
            pointSeen = true;
        } else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u'e' || c == u'E' ||
                   c == decimalPoint) {
            ascii.push_back(static_cast<char>(c));
        } else {
            throw xCommand(kErrInvalidSyntax);
        }
    }
    // The longest prefix that forms a number counts; the rest is ignored. A text without
    // such a prefix is zero, and a sign alone does not make it negative.
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last || *first == '+' || *first == '-') return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
        throw xCommand(DecimalMagnitude({first, static_cast<size_t>(result.ptr - first)}) > 0
                           ? kErrOverflow
                           : kErrUnderflow);
    }
    // std::from_chars quietly gives a subnormal for a result below the smallest normal
    // number, where the C conversion reports a range error: the calculator keeps only
    // full-precision numbers and calls this an underflow too.
    if (value != 0.0 && value < std::numeric_limits<double>::min()) throw xCommand(kErrUnderflow);
    return negative ? -value : value;
}

CItem ParseReal(TextView text) {
    return CItem::Real(ParseRealValue(text, GetLocaleCharacters().decimalPoint));
}

const ClassRecord CReal::kRecord{"CReal", 1, false, &CreateEmpty<CReal>};

void CReal::Store(CArchiveWriter& archive) const {
    archive.WriteDouble(value_);
}

void CReal::Load(CArchiveReader& archive, int) {
    value_ = archive.ReadDouble();
}

CItem CReal::Clone() const {
    return Make<CReal>(value_);
}

Text CReal::ToText(TextForm form) const {
    return FormatReal(value_, CurrentNumberFormat(), form);
}

bool CReal::IsEqual(const CBaseStackObject& other) const {
    const auto* real = As<CReal>(&other);
    return real && real->value_ == value_;
}

bool CReal::IsLess(const CBaseStackObject& other) const {
    const auto* real = As<CReal>(&other);
    if (!real) throw xCommand(kErrBadArgumentType);
    return value_ < real->value_;
}

}  // namespace tarsel
