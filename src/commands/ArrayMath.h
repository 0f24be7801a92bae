// The arithmetic that array commands run with.
//
// An array command does many operations, and the first faulty one decides its error, as
// with the processor's traps enabled. The exception flags are sticky and the command
// runner tests them once, by a fixed precedence, which would report a later fault of
// another kind instead: [[0 1]] 0 / must fail with the invalid operation of 0 / 0, not
// with the division by zero after it. So a kernel is written once over an arithmetic
// policy and runs first with plain operations; only when that run raised a fault does it
// run again with every operation checked, which stops at the first fault with its error.
// Commands without faults, nearly all of them, pay nothing for this.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "commands/ScalarMath.h"
#include "objects/Array.h"

namespace tarsel {

// The operations of a kernel; each result passes through Step.
template <double (*Step)(double)>
struct Arithmetic {
    // A result of some other computation (a square root, a rounding), checked like the rest.
    static double Result(double value) { return Step(value); }
    static double Add(double a, double b) { return Step(a + b); }
    static double Sub(double a, double b) { return Step(a - b); }
    static double Mul(double a, double b) { return Step(a * b); }
    static double Div(double a, double b) { return Step(a / b); }
};

inline double Unchecked(double value) {
    return value;
}

using PlainArithmetic = Arithmetic<&Unchecked>;
using TrappingArithmetic = Arithmetic<&Checked>;

// Whether computing `values` raised a floating-point fault; if it did, the flags are
// cleared. Out of line, with the values as its argument, for the reason given at the
// scalar FaultRaised: their computation cannot move past the flag test.
bool FaultRaised(std::span<const double> values);

// kernel(arithmetic) with plain arithmetic; after a fault, again with trapping arithmetic,
// which raises the error of the first faulty operation. The result is a double or the
// elements of an array.
template <class Kernel>
auto AtFirstFault(const Kernel& kernel) {
    auto result = kernel(PlainArithmetic{});
    if (!FaultRaised(result)) return result;
    return kernel(TrappingArithmetic{});
}

inline CItem ShapedLike(const CVector&, std::vector<double> elements) {
    return Make<CVector>(std::move(elements));
}

inline CItem ShapedLike(const CMatrix& shape, std::vector<double> elements) {
    return Make<CMatrix>(shape.Rows(), shape.Columns(), std::move(elements));
}

// A new array of the shape of `array` whose elements are f(arithmetic, element), computed
// in order.
template <class Array, class F>
CItem MapElements(const Array& array, const F& f) {
    std::vector<double> elements = AtFirstFault([&](auto arithmetic) {
        std::vector<double> mapped;
        mapped.reserve(array.Elements().size());
        for (const double element : array.Elements()) mapped.push_back(f(arithmetic, element));
        return mapped;
    });
    return ShapedLike(array, std::move(elements));
}

}  // namespace tarsel
