// Parts of numbers: whole and fractional parts, rounding (of arrays too), mantissa and
// exponent, the larger and smaller of two, and the parts of complex numbers.
#include <cfloat>
#include <cmath>
#include <optional>

#include "commands/ArrayMath.h"
#include "commands/Families.h"
#include "commands/RealFunctions.h"
#include "commands/ScalarCallbacks.h"
#include "commands/Whole.h"
#include "document/DocData.h"

namespace tarsel {
namespace {

// The decimal place that `rnd` and `trnc` work at for the digit argument b, or nothing
// when a stays as it is: 0..11 places, 12 for the display mode's digit count, -1..-11
// for that many significant digits.
std::optional<int> PlaceOf(double a, double b) {
    int n = ToInt32(b);
    if (n == 12) n = CurrentDoc().GetDigits();
    if (n < -11 || n >= 12) return std::nullopt;
    if (n < 0) n = -n - 1 - DecimalExponent(a);
    return n;
}

}  // namespace

double IntegerPart(double x) {
    return std::trunc(x + Nudge(x));
}

double FractionalPart(double x) {
    const double nudge = Nudge(x);
    double whole = 0.0;
    const double fraction = std::modf(x + nudge, &whole);
    return CancellationCleanup(x, whole, fraction - nudge);
}

double Floor(double x) {
    return std::floor(x);
}
double Ceiling(double x) {
    return std::ceil(x);
}

template <bool HalfUp>
double RoundTo(double a, double b) {
    const std::optional<int> place = PlaceOf(a, b);
    return place ? RoundAtPlace(a, *place, HalfUp) : a;
}
template double RoundTo<true>(double, double);
template double RoundTo<false>(double, double);

namespace {

double Mantissa(double x) {
    if (x == 0.0) return 0.0;
    const int e = DecimalExponent(x);
    if (e >= DBL_MIN_10_EXP) return x / std::pow(10.0, e);
    // Below the normal range 10^e itself would underflow; the quotient does not.
    return static_cast<double>(static_cast<long double>(x) / std::pow(10.0L, e));
}

double Exponent(double x) {
    return DecimalExponent(x);
}

double Larger(double a, double b) {
    return a > b ? a : b;
}
double Smaller(double a, double b) {
    return a < b ? a : b;
}

template <bool HalfUp>
CItem RoundComplexTo(const CComplex& z, const CReal& b) {
    return Make<CComplex>(RoundTo<HalfUp>(z.Re(), b.Value()), RoundTo<HalfUp>(z.Im(), b.Value()));
}

// Every element rounded like a real; the first element that faults decides the error.
template <bool HalfUp, class Array>
CItem RoundElementsTo(const Array& array, const CReal& b) {
    return MapElements(array, [&](auto arithmetic, double e) {
        return arithmetic.Result(RoundTo<HalfUp>(e, b.Value()));
    });
}

CItem RealPart(const CComplex& z) {
    return CItem::Real(z.Re());
}

CItem ImaginaryPart(const CComplex& z) {
    return CItem::Real(z.Im());
}

CItem Argument(const CComplex& z) {
    return CItem::Real(std::atan2(z.Im(), z.Re()) / CurrentDoc().GetAngleFactor());
}

CItem Conjugate(const CComplex& z) {
    return Make<CComplex>(z.Re(), -z.Im());
}

// Leaves the real part on level 2 and the imaginary part, the result, on level 1.
CItem ComplexToReals(const CComplex& z) {
    CurrentDoc().Push(CItem::Real(z.Re()));
    return CItem::Real(z.Im());
}

CItem RealsToComplex(const CReal& a, const CReal& b) {
    return Make<CComplex>(a.Value(), b.Value());
}

constexpr CommandImpl kCommands[] = {
    DefReal<&IntegerPart>("ip"),
    DefReal<&FractionalPart>("fp"),
    DefReal<&Floor>("floor"),
    DefReal<&Ceiling>("ceil"),
    DefReal<&Mantissa>("mant"),
    DefReal<&Exponent>("xpon"),
    DefRealPair<&Larger>("max"),
    DefRealPair<&Smaller>("min"),
    DefRealPair<&RoundTo<true>>("rnd"),
    Def<&RoundComplexTo<true>>("rnd"),
    DefRealPair<&RoundTo<false>>("trnc"),
    Def<&RoundComplexTo<false>>("trnc"),
    Def<&RoundElementsTo<true, CMatrix>>("rnd"),
    Def<&RoundElementsTo<true, CVector>>("rnd"),
    Def<&RoundElementsTo<false, CMatrix>>("trnc"),
    Def<&RoundElementsTo<false, CVector>>("trnc"),
    Def<&RealPart>("re"),
    Def<&ImaginaryPart>("im"),
    Def<&Argument>("arg"),
    Def<&Conjugate>("conj"),
    Def<&ComplexToReals>("c->r"),
    Def<&RealsToComplex>("r->c"),
};

}  // namespace

std::span<const CommandImpl> PartCommands() {
    return kCommands;
}

}  // namespace tarsel
