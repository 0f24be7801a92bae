/*
 * Converts unsigned 64-bit integers to and from "#" text and implements the CInteger object's
 * archiving, display, equality and ordering. Formatting masks the value to the word size, then
 * writes its digits in the base's radix followed by the base letter. Parsing strips an optional
 * base letter, then accumulates digits and returns the 64-bit maximum on overflow instead of a
 * wrapped value.
 */
#include "objects/Integer.h"

#include <algorithm>
#include <limits>

#include "engine/Error.h"

namespace tarsel {
namespace {

struct BaseInfo {
    unsigned radix;
    char16_t letter;
};

// Indexed by the Base enum's numeric value (Bin 0 to Hex 3), so the order here must match the enum
// for InfoOf to work.
constexpr BaseInfo kBases[] = {{2, u'b'}, {8, u'o'}, {10, u'd'}, {16, u'h'}};

constexpr const BaseInfo& InfoOf(Base base) {
    return kBases[static_cast<int>(base)];
}

// Digit value of `c`, or the radix itself when `c` is no digit of any base up to 16.
unsigned DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 16;
}

bool AllDigitsBelow(TextView digits, unsigned radix) {
    return std::all_of(digits.begin(), digits.end(), [radix](char16_t c) {
        // Only decimal digit characters pass, so in "1Fb" the F makes the whole token hexadecimal
        // (0x1FB) rather than binary.
        return c >= u'0' && c <= u'9' && DigitValue(c) < radix;
    });
}

}  // namespace

Text FormatInteger(std::uint64_t value, const IntegerFormat& format) {
    const BaseInfo& info = InfoOf(format.base);
    // Guarded because shifting by 64 is undefined; with wordSize 8, 0x1234 keeps 0x34 and shows as
    // "#34h".
    if (format.wordSize < 64) value &= (std::uint64_t{1} << format.wordSize) - 1;
    Text digits;
    // A do-while, so a zero value still yields one digit: "#0h".
    do {
        const auto digit = static_cast<unsigned>(value % info.radix);
        digits.push_back(static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10));
        value /= info.radix;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return u"#" + digits + info.letter;
}

std::uint64_t ParseIntegerValue(TextView text, Base currentBase) {
    // text[0] is the "#"; a trailing lower-case letter may name the base.
    TextView digits = text.substr(1);
    Base base = currentBase;
    if (!digits.empty()) {
        const TextView before = digits.substr(0, digits.size() - 1);
        switch (digits.back()) {
            case u'h':
                base = Base::Hex;
                digits = before;
                break;
            case u'o':
                base = Base::Oct;
                digits = before;
                break;
            // "b" and "d" are hexadecimal digits too: they name the base only after
            // digits that base can read.
            case u'b':
            // "#12d" reads 12 in decimal, while "#1Ad" fails the decimal test and reads as
            // hexadecimal 0x1AD, i.e. 429.
            case u'd': {
                const bool binary = digits.back() == u'b';
                if (!before.empty() && AllDigitsBelow(before, binary ? 2 : 10)) {
                    base = binary ? Base::Bin : Base::Dec;
                    digits = before;
                } else {
                    base = Base::Hex;
                }
                break;
            }
            default:
                break;
        }
    }
    const unsigned radix = InfoOf(base).radix;
    // A bare "#" or "#h" leaves no digits to read.
    if (digits.empty()) throw xCommand(kErrInvalidSyntax);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    bool saturated = false;
    for (char16_t c : digits) {
        const unsigned digit = DigitValue(c);
        if (digit >= radix) throw xCommand(kErrInvalidSyntax);
        // This tests for overflow before multiplying: it is true exactly when value * radix +
        // digit would exceed 2^64 - 1. Later digits are still checked against the radix, and any
        // wrapped value is discarded in favour of kMax.
        if (value > (kMax - digit) / radix) saturated = true;
        value = value * radix + digit;
    }
    return saturated ? kMax : value;
}

CItem ParseInteger(TextView text) {
    return Make<CInteger>(ParseIntegerValue(text, CurrentIntegerFormat().base));
}

const ClassRecord CInteger::kRecord{"CInteger", 2, true, &CreateEmpty<CInteger>};

void CInteger::Store(CArchiveWriter& archive) const {
    archive.WriteQword(value_);
}

void CInteger::Load(CArchiveReader& archive, int schema) {
    // Documents of the first format kept 32-bit values.
    value_ = schema >= 2 ? archive.ReadQword() : archive.ReadDword();
}

CItem CInteger::Clone() const {
    return Make<CInteger>(value_);
}

Text CInteger::ToText(TextForm) const {
    return FormatInteger(value_, CurrentIntegerFormat());
}

bool CInteger::IsEqual(const CBaseStackObject& other) const {
    const auto* integer = As<CInteger>(&other);
    return integer && integer->value_ == value_;
}

// Unsigned comparison: #0 sorts below every other value, whatever the word size.
bool CInteger::IsLess(const CBaseStackObject& other) const {
    const auto* integer = As<CInteger>(&other);
    if (!integer) throw xCommand(kErrBadArgumentType);
    return value_ < integer->value_;
}

}  // namespace tarsel
