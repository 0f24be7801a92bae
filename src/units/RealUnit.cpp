/*
 * Represents unit values as a number with a list of CSingleUnit factors, together with parsing,
 * text output, archiving and comparison. NewRealUnit and ParseRealUnit bring the factors into one
 * canonical order through Normalized. ToBaseUnits resolves each name in the unit table, scales the
 * number and collects the base factors. Equality, ordering and CheckConsistent then compare values
 * in base units. Temperatures on the four named scales can also be shifted to absolute kelvin.
 */
#include "units/RealUnit.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Error.h"
#include "objects/Locale.h"
#include "objects/Real.h"
#include "units/UnitDatabase.h"

namespace tarsel {
namespace {

// Unchecked cast: it relies on every factor being a CSingleUnit, which Load checks for archived
// values.
const CSingleUnit& FactorOf(const CItem& item) {
    return static_cast<const CSingleUnit&>(*item);
}

CItem Factor(TextView name, double exponent) {
    return Make<CSingleUnit>(Text(name), exponent);
}

bool SameFactor(const CItem& a, const CItem& b) {
    return FactorOf(a).GetName() == FactorOf(b).GetName() &&
           FactorOf(a).GetExponent() == FactorOf(b).GetExponent();
}

// The factors in canonical order: one per name, powers summed, zero powers dropped,
// positive powers first, each group in the order of first appearance.
CItemList Normalized(const CItemList& factors) {
    CItemList merged;
    // Where each name went, so that a value from a file with very many factors costs no
    // more than a sort of them.
    std::unordered_map<TextView, size_t> positions;
    for (const CItem& item : factors) {
        const CSingleUnit& factor = FactorOf(item);
        // try_emplace records the slot a name gets on its first appearance; later factors with
        // that name add their power to that slot.
        const auto [at, added] = positions.try_emplace(factor.GetName(), merged.Count());
        if (added) {
            merged.Append(item);
        } else {
            CItem& target = merged[at->second];
            target =
                Factor(factor.GetName(), FactorOf(target).GetExponent() + factor.GetExponent());
        }
    }
    CItemList result;
    result.Reserve(merged.Count());
    // Two passes, positives then negatives, keep the order of first appearance within each group;
    // zero sums match neither test and are dropped.
    for (const bool positive : {true, false})
        for (const CItem& item : merged) {
            const double e = FactorOf(item).GetExponent();
            if (positive ? e > 0.0 : e < 0.0) result.Append(item);
        }
    return result;
}

// The single factor K^1 of an absolute temperature.
bool IsKelvin(const CItemList& baseFactors) {
    // Only a fully normalized list can match, such as the one ToBaseUnits builds; K^2 or K*m are
    // not absolute temperatures.
    if (baseFactors.Count() != 1) return false;
    const CSingleUnit& factor = FactorOf(baseFactors[0]);
    return factor.GetName() == u"K" && factor.GetExponent() == 1.0;
}

enum class Scale { Kelvin, Celsius, Fahrenheit, Rankine };

std::optional<Scale> ScaleOf(TextView name) {
    if (name == u"K") return Scale::Kelvin;
    if (name == u"°C") return Scale::Celsius;
    if (name == u"°F") return Scale::Fahrenheit;
    if (name == u"°R") return Scale::Rankine;
    return std::nullopt;
}

}  // namespace

bool IsKelvin(const CRealUnit& base) {
    return IsKelvin(base.GetFactors());
}

CItem NewRealUnit(double value, const CItemList& factors) {
    return Make<CRealUnit>(value, Normalized(factors));
}

CItemList RaisedFactors(const CItemList& factors, double power) {
    CItemList raised;
    raised.Reserve(factors.Count());
    for (const CItem& item : factors)
        raised.Append(power == 1.0
                          ? item
                          : Factor(FactorOf(item).GetName(), FactorOf(item).GetExponent() * power));
    return raised;
}

// ---------------------------------------------------------------- CSingleUnit

const ClassRecord CSingleUnit::kRecord{"CSingleUnit", 1, false, &CreateEmpty<CSingleUnit>};

// Load must read the fields in the same order: name, then exponent.
void CSingleUnit::Store(CArchiveWriter& archive) const {
    archive.WriteString(name_);
    archive.WriteDouble(exponent_);
}

void CSingleUnit::Load(CArchiveReader& archive, int) {
    name_ = archive.ReadString();
    exponent_ = archive.ReadDouble();
}

CItem CSingleUnit::Clone() const {
    return Make<CSingleUnit>(name_, exponent_);
}

// ---------------------------------------------------------------- parsing

CItem ParseRealUnit(TextView text) {
    return ParseRealUnit(text, GetLocaleCharacters().decimalPoint);
}

CItem ParseRealUnit(TextView text, char16_t decimalPoint) {
    const size_t underscore = text.find(u'_');
    // An underscore at 0 means the number is missing, and no underscore means there are no units;
    // both raise kErrInvalidSyntax.
    if (underscore == 0 || underscore == TextView::npos) throw xCommand(kErrInvalidSyntax);
    const double value = ParseRealValue(text.substr(0, underscore), decimalPoint);
    CItemList factors;
    Text name;
    Text exponent;
    bool raised = false;
    bool divided = false;
    const TextView units = text.substr(underscore + 1);
    // The extra pass at i == size() acts as a final separator, so the last factor is flushed like
    // the others.
    for (size_t i = 0; i <= units.size(); ++i) {
        const char16_t c = i < units.size() ? units[i] : u'\0';
        if (i == units.size() || c == u'*' || c == u'/') {
            // Empty names, as in m**s, and the name 1, as in 1/s, add no factor.
            if (!name.empty() && name != u"1") {
                const double e = raised ? ParseRealValue(exponent, decimalPoint) : 1.0;
                // A '/' negates only the next factor. For example, m/s^2 gives m^1 and s^-2, while
                // m/s*kg keeps kg positive.
                factors.Append(Factor(name, divided ? -e : e));
            }
            name.clear();
            exponent.clear();
            raised = false;
            divided = c == u'/';
        } else if (c == u'^' && !raised) {
            raised = true;
        } else {
            (raised ? exponent : name).push_back(c);
        }
    }
    return NewRealUnit(value, factors);
}

// ---------------------------------------------------------------- temperatures

std::optional<double> ConvertTemperature(double v, TextView from, TextView to) {
    // Same names give the value back unchanged before any lookup, even for names that are not
    // scales.
    if (from == to) return v;
    const std::optional<Scale> a = ScaleOf(from);
    const std::optional<Scale> b = ScaleOf(to);
    if (!a || !b) return std::nullopt;
    switch (*a) {
        case Scale::Kelvin:
            if (*b == Scale::Celsius) return v - 273.15;
            if (*b == Scale::Fahrenheit) return (v - 273.15) * 1.8 + 32;
            // Each case ends in the Rankine branch, since the same-scale pair was already handled
            // above. For example, 0 °C gives (0 + 273.15) * 1.8 = 491.67 °R.
            return v * 1.8;
        case Scale::Celsius:
            if (*b == Scale::Kelvin) return v + 273.15;
            if (*b == Scale::Fahrenheit) return v * 1.8 + 32;
            return (v + 273.15) * 1.8;
        case Scale::Fahrenheit:
            if (*b == Scale::Kelvin) return (v - 32) / 1.8 + 273.15;
            if (*b == Scale::Celsius) return (v - 32) / 1.8;
            // 491.67 - 32 is the Rankine reading of 0 °F, so 32 °F gives 491.67 °R.
            return v + 491.67 - 32;
        case Scale::Rankine:
            if (*b == Scale::Kelvin) return v / 1.8;
            if (*b == Scale::Celsius) return v / 1.8 - 273.15;
            return v - 491.67 + 32;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- CRealUnit

const ClassRecord CRealUnit::kRecord{"CRealUnit", 1, false, &CreateEmpty<CRealUnit>};

CItem CRealUnit::ToBaseUnits(bool withOffset) const {
    const CUnitDatabase& units = UnitDatabase();
    double number = value_;
    CItemList factors;
    for (const CItem& item : factors_) {
        const CSingleUnit& factor = FactorOf(item);
        const ResolvedFactor resolved = units.ResolveFactor(factor.GetName());
        const CRealUnit& definition = resolved.entry.Definition();
        const double e = factor.GetExponent();
        // The prefix power of ten and the definition's value are both raised to the factor's
        // exponent. If a name resolves to a definition of value 1 with power 3, exponent 2
        // multiplies the number by 1e6.
        number *= std::pow(std::pow(10.0, resolved.power) * definition.value_, e);
        for (const CItem& base : RaisedFactors(definition.factors_, e)) factors.Append(base);
    }
    CItemList base = Normalized(factors);
    // The offset applies only when the base is exactly K^1. The raw value_ is then read on the
    // scale named by the factor FromEnd(1) returns, so 25 with °C gives 298.15. For a name that is
    // not a scale, the scaled number stays.
    if (withOffset && IsKelvin(base)) {
        const std::optional<double> kelvin =
            ConvertTemperature(value_, FactorOf(factors_.FromEnd(1)).GetName(), u"K");
        if (kelvin) number = *kelvin;
    }
    return Make<CRealUnit>(number, std::move(base));
}

bool SameBaseUnits(const CRealUnit& a, const CRealUnit& b) {
    const CItemList& fa = a.GetFactors();
    const CItemList& fb = b.GetFactors();
    // For normalized lists, where names are unique, equal counts and finding each factor of a in b
    // amount to the same set of factors.
    if (fa.Count() != fb.Count()) return false;
    return std::all_of(fa.begin(), fa.end(), [&](const CItem& x) {
        return std::any_of(fb.begin(), fb.end(), [&](const CItem& y) { return SameFactor(x, y); });
    });
}

std::pair<CItem, CItem> CheckConsistent(const CRealUnit& a, const CRealUnit& b, bool withOffset) {
    CItem baseA = a.ToBaseUnits(withOffset);
    CItem baseB = b.ToBaseUnits(withOffset);
    if (!SameBaseUnits(*As<CRealUnit>(baseA), *As<CRealUnit>(baseB)))
        throw xCommand(kErrInvalidUnit);
    return {std::move(baseA), std::move(baseB)};
}

// Load must read in the same order: value, then the factor list.
void CRealUnit::Store(CArchiveWriter& archive) const {
    archive.WriteDouble(value_);
    archive.WriteItemList(factors_);
}

void CRealUnit::Load(CArchiveReader& archive, int) {
    value_ = archive.ReadDouble();
    archive.ReadItemList(factors_);
    // Every operation on a unit value reads its factors as unit factors.
    if (!AllAre<CSingleUnit>(factors_)) throw xArchive("a unit value holds a foreign factor");
}

CItem CRealUnit::Clone() const {
    return Make<CRealUnit>(value_, factors_);
}

// For example, 9.81 with m^1 and s^-2 gives 9.81_m/s^2. A leading negative factor gets a 1 in
// front, as in 5_1/s, and exponents are written without sign after '^'.
Text CRealUnit::ToText(TextForm form) const {
    const TextForm numberForm = ElementForm(form);
    const NumberFormat format = CurrentNumberFormat();
    Text text = FormatReal(value_, format, numberForm) + u'_';
    for (size_t i = 0; i < factors_.Count(); ++i) {
        const CSingleUnit& factor = FactorAt(i);
        const double e = factor.GetExponent();
        const Text name = form == TextForm::Hp48 ? UnitDatabase().GetHp48Spelling(factor.GetName())
                                                 : factor.GetName();
        if (e > 0.0) {
            if (i > 0) text += u'*';
        } else if (e < 0.0) {
            if (i == 0) text += u'1';
            text += u'/';
        } else {
            // Zero powers are written nowhere.
            continue;
        }
        text += name;
        if (std::fabs(e) != 1.0) text += u'^' + FormatReal(std::fabs(e), format, numberForm);
    }
    return text;
}

bool CRealUnit::IsEqual(const CBaseStackObject& other) const {
    const auto* unit = As<CRealUnit>(&other);
    if (!unit) return false;
    CItem a;
    CItem b;
    // Both conversions can raise xCommand for a name the table does not know.
    try {
        a = ToBaseUnits(true);
        b = unit->ToBaseUnits(true);
    } catch (const xCommand&) {
        // Equality never fails: values with names the table does not know are equal when
        // they are written alike.
        return value_ == unit->value_ &&
               std::equal(factors_.begin(), factors_.end(), unit->factors_.begin(),
                          unit->factors_.end(), &SameFactor);
    }
    const auto& baseA = *As<CRealUnit>(a);
    const auto& baseB = *As<CRealUnit>(b);
    // Compares with the temperature offset, so 0 °C and 273.15 K are equal.
    return SameBaseUnits(baseA, baseB) && baseA.value_ == baseB.value_;
}

bool CRealUnit::IsLess(const CBaseStackObject& other) const {
    const auto* unit = As<CRealUnit>(&other);
    // Unlike IsEqual, ordering raises errors instead of falling back: on a different type, on an
    // unknown name through ToBaseUnits, or on different base units.
    if (!unit) throw xCommand(kErrBadArgumentType);
    const CItem a = ToBaseUnits(true);
    const CItem b = unit->ToBaseUnits(true);
    const auto& baseA = *As<CRealUnit>(a);
    const auto& baseB = *As<CRealUnit>(b);
    if (!SameBaseUnits(baseA, baseB)) throw xCommand(kErrBadArgumentValue);
    return baseA.value_ < baseB.value_;
}

}  // namespace tarsel
