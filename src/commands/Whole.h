// Conversions of real arguments to whole numbers that commands count or index with, and
// the depth test of the counts that take objects off the stack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel {

// `x` cut toward zero to a 32-bit whole number; error 7 when it does not fit (or is NaN).
std::int32_t ToInt32(double x);

// `x` cut toward zero to a 64-bit whole number; error 7 when it does not fit (or is NaN).
std::int64_t ToInt64(double x);

// A count of stack objects: fractions cut toward zero; a negative count wraps round to
// more than any stack holds, so it fails the depth test; a count that no 64-bit whole
// number holds is an invalid operation (error 7).
size_t StackCount(double x);

// Error 5 unless the stack holds at least n objects.
void RequireDepth(size_t n);

}  // namespace tarsel
