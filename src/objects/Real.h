// Real numbers: the calculator's ordinary number, its text in the four display
// modes and the number parser every other class uses.
#pragma once

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

enum class DisplayMode { Std = 0, Fix = 1, Sci = 2, Eng = 3 };

struct NumberFormat {
    DisplayMode mode = DisplayMode::Std;
    int digits = 0;  // 0..15; unused in STD
    bool thousands = false;
    char16_t decimalPoint = u'.';
    char16_t thousandsSeparator = u',';
};

// The format of the current document with the process-wide locale characters.
NumberFormat CurrentNumberFormat();

// Text of `value` in `format`; the thousands separator is written only in the
// display and standard forms. Never fails, whatever the value.
Text FormatReal(double value, const NumberFormat& format, TextForm form);

// Decimal exponent of the leading digit as the library's logarithm gives it:
// floor(log10 |x|), and 0 for 0 and for values that are not finite.
int DecimalExponent(double x);

// Parses a number token; raises error 2 (bad character), 8 or 9 (out of range).
double ParseRealValue(TextView text, char16_t decimalPoint);
CItem ParseReal(TextView text);

class CReal final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Real;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    explicit CReal(double value = 0.0) : CBaseStackObject(kClassId), value_(value) {}
    double Value() const { return value_; }
    // Only for an object no other handle shares (see CItem::MakeUnique).
    void SetValue(double value) { value_ = value; }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;
    bool IsLess(const CBaseStackObject& other) const override;

private:
    double value_;
};

}  // namespace tarsel
