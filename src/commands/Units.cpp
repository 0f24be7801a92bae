// Commands on unit values. Sums, comparisons and conversions work on the values' base
// units; products and powers combine the unit expressions as written.
#include <cmath>
#include <functional>

#include "commands/Families.h"
#include "commands/RealFunctions.h"
#include "commands/ScalarMath.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Real.h"
#include "units/RealUnit.h"

namespace tarsel {
namespace {

CItem WithUnitsOf(const CRealUnit& units, double value) {
    return Make<CRealUnit>(value, units.GetFactors());
}

double NumberOf(const CItem& unit) {
    return As<CRealUnit>(unit)->GetValue();
}

// One of y's units: 1 with the units of y.
CRealUnit UnitOf(const CRealUnit& y) {
    return CRealUnit(1.0, y.GetFactors());
}

// The numbers of x and y in base units; raises error 13 unless the units are consistent.
std::pair<double, double> ConsistentNumbers(const CRealUnit& x, const CRealUnit& y,
                                            bool withOffset) {
    const auto [baseX, baseY] = CheckConsistent(x, y, withOffset);
    return {NumberOf(baseX), NumberOf(baseY)};
}

const Text& LastFactorName(const CRealUnit& x) {
    return As<CSingleUnit>(x.GetFactors().FromEnd(1))->GetName();
}

// ---------------------------------------------------------------- arithmetic

// The sum or difference of the base numbers, in the units of y.
template <class Op>
CItem Sum(const CRealUnit& x, const CRealUnit& y) {
    const auto [b, a] = ConsistentNumbers(x, y, false);
    const double s = NumberOf(UnitOf(y).ToBaseUnits(false));
    return WithUnitsOf(y, CancellationCleanup(b, a, Op{}(b, a)) / s);
}

CItem Product(const CRealUnit& x, const CRealUnit& y) {
    CItemList factors = x.GetFactors();
    for (const CItem& factor : y.GetFactors()) factors.Append(factor);
    return NewRealUnit(x.GetValue() * y.GetValue(), factors);
}

CItem ProductWithReal(const CRealUnit& x, const CReal& y) {
    return WithUnitsOf(x, x.GetValue() * y.Value());
}

CItem RealProduct(const CReal& x, const CRealUnit& y) {
    return WithUnitsOf(y, y.GetValue() * x.Value());
}

CItem Quotient(const CRealUnit& x, const CRealUnit& y) {
    CItemList factors = RaisedFactors(y.GetFactors(), -1.0);
    for (const CItem& factor : x.GetFactors()) factors.Append(factor);
    return NewRealUnit(x.GetValue() / y.GetValue(), factors);
}

CItem QuotientByReal(const CRealUnit& x, const CReal& y) {
    return WithUnitsOf(x, x.GetValue() / y.Value());
}

CItem RealQuotient(const CReal& x, const CRealUnit& y) {
    return NewRealUnit(x.Value() / y.GetValue(), RaisedFactors(y.GetFactors(), -1.0));
}

// Powers leave the factors in their order, a zero power included.
CItem Raised(const CRealUnit& x, double power) {
    return Make<CRealUnit>(std::pow(x.GetValue(), power), RaisedFactors(x.GetFactors(), power));
}

CItem Power(const CRealUnit& x, const CReal& y) {
    return Raised(x, y.Value());
}

template <int Numerator, int Denominator>
CItem FixedPower(const CRealUnit& x) {
    return Raised(x, static_cast<double>(Numerator) / Denominator);
}

CItem Root(const CRealUnit& x, const CReal& y) {
    return Raised(x, Checked(1.0 / y.Value()));
}

CItem Inverse(const CRealUnit& x) {
    return NewRealUnit(1.0 / x.GetValue(), RaisedFactors(x.GetFactors(), -1.0));
}

// A real function of the number, in the same units.
template <double (*F)(double)>
CItem OnNumber(const CRealUnit& x) {
    return WithUnitsOf(x, F(x.GetValue()));
}

// A real function of the number, as a plain real.
template <double (*F)(double)>
CItem OfNumber(const CRealUnit& x) {
    return CItem::Real(F(x.GetValue()));
}

double Identity(double x) {
    return x;
}

template <bool HalfUp>
CItem RoundNumber(const CRealUnit& x, const CReal& y) {
    return WithUnitsOf(x, RoundTo<HalfUp>(x.GetValue(), y.Value()));
}

CItem PercentOfUnit(const CRealUnit& x, const CReal& y) {
    return WithUnitsOf(x, Percent(x.GetValue(), y.Value()));
}

CItem RealPercentOfUnit(const CReal& x, const CRealUnit& y) {
    return WithUnitsOf(y, Percent(x.Value(), y.GetValue()));
}

CItem PercentChange(const CRealUnit& x, const CRealUnit& y) {
    const auto [b, a] = ConsistentNumbers(x, y, false);
    return CItem::Real(100.0 * (a - b) / b);
}

CItem PercentTotal(const CRealUnit& x, const CRealUnit& y) {
    const auto [b, a] = ConsistentNumbers(x, y, false);
    return CItem::Real(100.0 * a / b);
}

// `max` takes x when its base number is greater, `min` when it is smaller; ties give y.
template <class Compare>
CItem Extreme(const CRealUnit& x, const CRealUnit& y) {
    const auto [a, b] = ConsistentNumbers(x, y, true);
    return Compare{}(a, b) ? CItem::Share(x) : CItem::Share(y);
}

// ---------------------------------------------------------------- angles

// A dimensionless value is a fraction of a full turn.
template <double (*F)(double)>
CItem OfTurns(const CRealUnit& x) {
    const double turns = ConsistentNumbers(x, CRealUnit(1.0, {}), false).first;
    const double pi = std::acos(-1.0);
    return CItem::Real(F(2 * pi * turns));
}

double Sine(double x) {
    return std::sin(x);
}
double Cosine(double x) {
    return std::cos(x);
}
double Tangent(double x) {
    return std::tan(x);
}

// ---------------------------------------------------------------- conversion

bool IsTemperatureScale(TextView name) {
    return name == u"°C" || name == u"°F" || name == u"°R";
}

CItem Convert(const CRealUnit& x, const CRealUnit& y) {
    // One of y's units reduces to the same base units as y itself.
    const auto [base, unit] = CheckConsistent(x, UnitOf(y), true);
    const CRealUnit& a = *As<CRealUnit>(base);
    double c = a.GetValue() / NumberOf(unit);
    if (IsKelvin(a)) {
        const Text& to = LastFactorName(y);
        if (const auto direct = ConvertTemperature(x.GetValue(), LastFactorName(x), to)) {
            c = *direct;
        } else if (IsTemperatureScale(to)) {
            // A prefixed kelvin (mK) or other kelvin-valued units reach a scale with an
            // offset through their absolute temperature.
            c = *ConvertTemperature(a.GetValue(), u"K", to);
        }
    }
    return WithUnitsOf(y, c);
}

CItem ToBase(const CRealUnit& x) {
    return x.ToBaseUnits(true);
}

CItem AttachUnits(const CReal& x, const CRealUnit& y) {
    return WithUnitsOf(y, x.Value());
}

// Leaves the number on level 2 and the units, as 1_units, on level 1.
CItem Explode(const CRealUnit& x) {
    CurrentDoc().Push(CItem::Real(x.GetValue()));
    return WithUnitsOf(x, 1.0);
}

constexpr CommandImpl kCommands[] = {
    Def<&Sum<std::plus<>>>("+"),
    Def<&Sum<std::minus<>>>("-"),
    Def<&Product>("*"),
    Def<&ProductWithReal>("*"),
    Def<&RealProduct>("*"),
    Def<&Quotient>("/"),
    Def<&QuotientByReal>("/"),
    Def<&RealQuotient>("/"),
    Def<&Power>("^"),
    Def<&FixedPower<2, 1>>("sq"),
    Def<&FixedPower<1, 2>>("sqrt"),
    Def<&Root>("xroot"),
    Def<&Inverse>("inv"),
    Def<&OnNumber<&Negate>>("neg"),
    Def<&OnNumber<&Absolute>>("abs"),
    Def<&OnNumber<&Ceiling>>("ceil"),
    Def<&OnNumber<&Floor>>("floor"),
    Def<&OnNumber<&IntegerPart>>("ip"),
    Def<&OnNumber<&FractionalPart>>("fp"),
    Def<&RoundNumber<true>>("rnd"),
    Def<&RoundNumber<false>>("trnc"),
    Def<&PercentOfUnit>("%"),
    Def<&RealPercentOfUnit>("%"),
    Def<&PercentChange>("%ch"),
    Def<&PercentTotal>("%t"),
    Def<&Extreme<std::greater<>>>("max"),
    Def<&Extreme<std::less<>>>("min"),
    Def<&OfTurns<&Sine>>("sin"),
    Def<&OfTurns<&Cosine>>("cos"),
    Def<&OfTurns<&Tangent>>("tan"),
    Def<&Convert>("convert"),
    Def<&ToBase>("ubase"),
    Def<&AttachUnits>("->unit"),
    Def<&OfNumber<&Identity>>("uval"),
    Def<&OfNumber<&Identity>>("re"),
    Def<&OfNumber<&SignOf>>("sign"),
    Def<&Explode>("obj->"),
};

}  // namespace

std::span<const CommandImpl> UnitCommands() {
    return kCommands;
}

}  // namespace tarsel
