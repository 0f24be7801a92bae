// Conversions of real arguments to whole numbers that commands count or index with.
#pragma once

#include <cstdint>

namespace tarsel {

// `x` cut toward zero to a 32-bit whole number; error 7 when it does not fit (or is NaN).
std::int32_t ToInt32(double x);

// `x` cut toward zero to a 64-bit whole number; error 7 when it does not fit (or is NaN).
std::int64_t ToInt64(double x);

}  // namespace tarsel
