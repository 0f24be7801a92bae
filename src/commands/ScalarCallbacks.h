// Command callbacks built from number functions: the real or complex function of the
// arguments, as a new object.
#pragma once

#include "commands/ComplexMath.h"
#include "engine/CommandTable.h"
#include "objects/Complex.h"
#include "objects/Real.h"

namespace tarsel {

template <double (*F)(double)>
CItem OfReal(const CReal& x) {
    return CItem::Real(F(x.Value()));
}

template <double (*F)(double, double)>
CItem OfRealPair(const CReal& a, const CReal& b) {
    return CItem::Real(F(a.Value(), b.Value()));
}

// The overloads of real number functions, made known to the dispatcher as such.
template <double (*F)(double)>
constexpr CommandImpl DefReal(std::string_view name) {
    CommandImpl impl = Def<&OfReal<F>>(name);
    impl.overload.real = F;
    return impl;
}

template <double (*F)(double, double)>
constexpr CommandImpl DefRealPair(std::string_view name) {
    CommandImpl impl = Def<&OfRealPair<F>>(name);
    impl.overload.realPair = F;
    return impl;
}

template <ComplexNumber (*F)(ComplexNumber)>
CItem OfComplex(const CComplex& z) {
    return ComplexItem(F(ValueOf(z)));
}

template <ComplexNumber (*F)(ComplexNumber, ComplexNumber)>
CItem OfComplexPair(const CComplex& a, const CComplex& b) {
    return ComplexItem(F(ValueOf(a), ValueOf(b)));
}

// For a real argument whose function has a complex continuation: the real function
// first; when it faults (a negative square root, the logarithm of 0, ...), the flags are
// cleared and the complex function of (x, 0) is the result instead. Only a fault of the
// complex function fails the command.
template <double (*Real)(double), ComplexNumber (*Complex)(ComplexNumber)>
CItem WithComplexFallback(const CReal& x) {
    const double value = Real(x.Value());
    if (!FaultRaised(value)) return CItem::Real(value);
    return ComplexItem(Complex({x.Value(), 0.0}));
}

// `impl`, a callback on real arguments, with `value` made known to the dispatcher as the
// number function that the callback continues where it fails.
constexpr CommandImpl Continuing(CommandImpl impl, double (*value)(double)) {
    impl.overload.real = value;
    impl.overload.continued = true;
    return impl;
}
constexpr CommandImpl Continuing(CommandImpl impl, double (*value)(double, double)) {
    impl.overload.realPair = value;
    impl.overload.continued = true;
    return impl;
}

// The overload of WithComplexFallback, its real function a number function it continues.
template <double (*Real)(double), ComplexNumber (*Complex)(ComplexNumber)>
constexpr CommandImpl DefRealOrComplex(std::string_view name) {
    return Continuing(Def<&WithComplexFallback<Real, Complex>>(name), Real);
}

}  // namespace tarsel
