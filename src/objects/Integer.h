// Binary integers: unsigned 64-bit whole numbers written with a leading "#" and a
// base letter, shown in the document's base and cut to its word size when shown.
#pragma once

#include <cstdint>

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

enum class Base { Bin = 0, Oct = 1, Dec = 2, Hex = 3 };

struct IntegerFormat {
    Base base = Base::Hex;
    int wordSize = 64;  // 1..64
};

// The base and word size of the current document (every bit while full precision is asked for).
IntegerFormat CurrentIntegerFormat();

// "#" + the digits of the value's low `wordSize` bits in `base` + the base letter.
Text FormatInteger(std::uint64_t value, const IntegerFormat& format);

// Parses a "#" token with the base-letter rules; the current base applies when the
// token has no base letter. Raises error 2 for a digit outside the base.
std::uint64_t ParseIntegerValue(TextView text, Base currentBase);
CItem ParseInteger(TextView text);

class CInteger final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::Integer;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    explicit CInteger(std::uint64_t value = 0) : CBaseStackObject(kClassId), value_(value) {}
    std::uint64_t Value() const { return value_; }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;
    bool IsLess(const CBaseStackObject& other) const override;

private:
    std::uint64_t value_;
};

}  // namespace tarsel
