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

// `impl`, whose callback gives a new real of real arguments and does nothing else, with
// that number function made known to the dispatcher (see Overload::real).
constexpr CommandImpl WithNumberFunction(CommandImpl impl, double (*value)(double)) {
    impl.overload.real = value;
    return impl;
}
constexpr CommandImpl WithNumberFunction(CommandImpl impl, double (*value)(double, double)) {
    impl.overload.realPair = value;
    return impl;
}

// The overloads of real number functions, made known to the dispatcher as such.
template <double (*F)(double)>
constexpr CommandImpl DefReal(std::string_view name) {
    return WithNumberFunction(Def<&OfReal<F>>(name), F);
}

template <double (*F)(double, double)>
constexpr CommandImpl DefRealPair(std::string_view name) {
    return WithNumberFunction(Def<&OfRealPair<F>>(name), F);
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
// number function that the callback continues where it fails (see Overload::continued).
template <class Function>
constexpr CommandImpl Continuing(CommandImpl impl, Function value) {
    impl = WithNumberFunction(impl, value);
    impl.overload.continued = true;
    return impl;
}

// The overload of WithComplexFallback, its real function a number function it continues.
template <double (*Real)(double), ComplexNumber (*Complex)(ComplexNumber)>
constexpr CommandImpl DefRealOrComplex(std::string_view name) {
    return Continuing(Def<&WithComplexFallback<Real, Complex>>(name), Real);
}

}  // namespace tarsel
