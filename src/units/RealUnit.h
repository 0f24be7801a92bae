// Unit values: a real number times a product of named units with real exponents
// (9.81_m/s^2), and their reduction to base units through the unit table.
#pragma once

#include <optional>
#include <utility>

#include "objects/Archive.h"
#include "objects/Item.h"

namespace tarsel {

// One factor of a unit expression: a unit name, possibly with a prefix letter, and its
// power. Factors live only inside unit values.
class CSingleUnit final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::SingleUnit;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CSingleUnit() : CBaseStackObject(kClassId) {}
    CSingleUnit(Text name, double exponent)
        : CBaseStackObject(kClassId), name_(std::move(name)), exponent_(exponent) {}

    const Text& GetName() const { return name_; }
    double GetExponent() const { return exponent_; }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm) const override { return {}; }

private:
    Text name_;
    double exponent_ = 0.0;
};

class CRealUnit final : public CBaseStackObject {
public:
    static constexpr ClassId kClassId = ClassId::RealUnit;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CRealUnit() : CBaseStackObject(kClassId) {}
    // `factors` holds CSingleUnit handles only; they are kept in the order given.
    CRealUnit(double value, CItemList factors)
        : CBaseStackObject(kClassId), value_(value), factors_(std::move(factors)) {}

    double GetValue() const { return value_; }
    const CItemList& GetFactors() const { return factors_; }
    const CSingleUnit& FactorAt(size_t index) const {
        return static_cast<const CSingleUnit&>(*factors_[index]);
    }

    // The value in base units, normalized. With `withOffset`, a temperature on one of the
    // scales K, °C, °F, °R becomes its absolute temperature in kelvin. Raises error 13 for
    // a name the unit table does not know.
    CItem ToBaseUnits(bool withOffset) const;

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    bool IsEqual(const CBaseStackObject& other) const override;
    bool IsLess(const CBaseStackObject& other) const override;

private:
    double value_ = 0.0;
    CItemList factors_;
};

// A new unit value with its factors in canonical order.
CItem NewRealUnit(double value, const CItemList& factors);
// The factors with every exponent multiplied by `power`, in the same order.
CItemList RaisedFactors(const CItemList& factors, double power);
// Whether a value in base units is an absolute temperature: the one factor K to the power 1.
bool IsKelvin(const CRealUnit& base);

// Reads "number_units" with the user's decimal point (or the one given); the result is
// normalized. Raises error 2 and the errors of the number parser.
CItem ParseRealUnit(TextView text);
CItem ParseRealUnit(TextView text, char16_t decimalPoint);

// A temperature v on the scale `from` read on the scale `to`, for two names among K,
// °C, °F and °R; nothing for any other pair.
std::optional<double> ConvertTemperature(double v, TextView from, TextView to);

// Whether two values in base units have the same factors (names and powers, in any order).
bool SameBaseUnits(const CRealUnit& a, const CRealUnit& b);

// Both values in base units, with or without the temperature offset (which changes only
// the numbers); raises error 13 unless they have the same base units.
std::pair<CItem, CItem> CheckConsistent(const CRealUnit& a, const CRealUnit& b, bool withOffset);

}  // namespace tarsel
