/*
 * Turns real arguments into whole numbers by cutting toward zero and checking the range, and tests
 * the stack depth; each failure throws an xCommand error.
 */
#include "commands/Whole.h"

#include <cmath>

#include "document/DocData.h"
#include "engine/Error.h"

namespace tarsel {

std::int32_t ToInt32(double x) {
    const double whole = std::trunc(x);
    // The negated range test also throws for NaN, which fails every comparison.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) throw xCommand(kErrInvalidOperation);
    return static_cast<std::int32_t>(whole);
}

std::int64_t ToInt64(double x) {
    const double whole = std::trunc(x);
    // The upper bound is exclusive because 2^63 is a double but not an int64.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        throw xCommand(kErrInvalidOperation);
    return static_cast<std::int64_t>(whole);
}

size_t StackCount(double x) {
    const double whole = std::trunc(x);
    if (std::isnan(whole) || whole >= 18446744073709551616.0 || whole < -9223372036854775808.0)
        throw xCommand(kErrInvalidOperation);
    if (whole < 0) return static_cast<size_t>(static_cast<std::int64_t>(whole));
    return static_cast<size_t>(whole);
}

void RequireDepth(size_t n) {
    if (CurrentDoc().Depth() < n) throw xCommand(kErrTooFewArguments);
}

}  // namespace tarsel
