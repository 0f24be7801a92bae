// Factorial and combinatorics, constants and random numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "commands/Families.h"
#include "commands/ScalarCallbacks.h"
#include "commands/Whole.h"
#include "platform/Platform.h"

namespace tarsel {
namespace {

// The product of the whole numbers from `first` to `last` (1 for an empty range). It
// stops at the first overflow, which fails the command as the processor's trap would.
double ProductOfRange(std::int64_t first, std::int64_t last) {
    double product = 1.0;
    for (std::int64_t j = first; j <= last; ++j) {
        product *= static_cast<double>(j);
        if (std::isinf(product)) break;
    }
    return Checked(product);
}

std::int64_t WholeFloor(double x) {
    return ToInt32(std::floor(x));
}

double Combinations(double a, double b) {
    const std::int64_t n = WholeFloor(a), k = WholeFloor(b);
    const std::int64_t d = std::min(k, n - k);
    const double product = ProductOfRange(n - d + 1, n);
    return product / Factorial(static_cast<double>(d));
}

double Permutations(double a, double b) {
    const std::int64_t n = WholeFloor(a), k = WholeFloor(b);
    const std::int64_t first = n - k + 1;
    if (first <= 0 && n >= 0) return 0.0;  // the range holds 0
    return ProductOfRange(first, n);
}

// The random generator, shared by every document and not saved with any: a linear
// congruential generator whose state starts at 1, so that every run gives the same
// numbers until `rdz` seeds it.
std::uint32_t g_randomState = 1;

CItem Random() {
    g_randomState = g_randomState * 214013u + 2531011u;
    const std::uint32_t output = (g_randomState >> 16) & 32767u;
    return CItem::Real(output / 32767.0);
}

CItem Randomize(const CReal& seed) {
    const std::int64_t whole = ToInt64(seed.Value());
    g_randomState = seed.Value() == 0.0 ? static_cast<std::uint32_t>(GetPlatform().Ticks())
                                        : static_cast<std::uint32_t>(whole);
    return {};
}

// The largest and the smallest normal double, as the command texts give them.
constexpr double kLargestReal = 1.79769313486231e308;
constexpr double kSmallestReal = 2.22507385850721e-308;

// Bound by reference: not every compiler takes a double itself as a template argument.
template <const double& Value>
CItem Constant() {
    return CItem::Real(Value);
}

CItem ImaginaryUnit() {
    return Make<CComplex>(0.0, 1.0);
}

constexpr CommandImpl kCommands[] = {
    DefReal<&Factorial>("!"),
    DefRealPair<&Combinations>("comb"),
    DefRealPair<&Permutations>("perm"),
    Def<&Constant<std::numbers::e>>("e"),
    Def<&Constant<std::numbers::pi>>("pi"),
    Def<&ImaginaryUnit>("i"),
    Def<&Constant<kLargestReal>>("maxr"),
    Def<&Constant<kSmallestReal>>("minr"),
    Def<&Random>("rand"),
    Def<&Randomize>("rdz"),
};

}  // namespace

std::span<const CommandImpl> NumberCommands() {
    return kCommands;
}

}  // namespace tarsel
