// Arithmetic on real numbers.
#include <cmath>

#include "commands/Arithmetic.h"
#include "commands/Families.h"
#include "engine/Error.h"
#include "objects/Real.h"

namespace tarsel {

double CancellationCleanup(double p, double q, double r) {
    if (!std::isfinite(r)) return r;  // an overflow or invalid operation fails the command anyway
    // Cheap tests that settle most cases without logarithms: a result at least as large as
    // p has an exponent no smaller than p's, and operands whose binary exponents differ
    // by more than 4 (a factor above 16) cannot share their decimal exponent.
    if (std::fabs(r) >= std::fabs(p)) return r;
    if (p != 0.0 && q != 0.0 && std::abs(std::ilogb(p) - std::ilogb(q)) > 4) return r;
    return WithoutFloatingPointFlags([&] {
        const int d = DecimalExponent(p);
        if (d != DecimalExponent(q)) return r;
        const int resultExponent = DecimalExponent(r);
        if (resultExponent >= d) return r;
        if (d - resultExponent > 15) return 0.0;
        const int places = 14 - d;
        if (places <= 300) {
            const double scale = std::pow(10.0, places);
            return std::floor(r * scale + 0.5) / scale;
        }
        // Operands near the bottom of the double range: 10^places overflows a double,
        // so the same rounding is done with the wider exponent range of long double.
        const long double scale = std::pow(10.0L, places);
        return static_cast<double>(std::floor(static_cast<long double>(r) * scale + 0.5L) / scale);
    });
}

namespace {

CItem Add(const CReal& a, const CReal& b) {
    const double sum = a.Value() + b.Value();
    return CItem::Real(CancellationCleanup(a.Value(), b.Value(), sum));
}

CItem Subtract(const CReal& a, const CReal& b) {
    const double difference = a.Value() - b.Value();
    return CItem::Real(CancellationCleanup(a.Value(), b.Value(), difference));
}

CItem Multiply(const CReal& a, const CReal& b) {
    return CItem::Real(a.Value() * b.Value());
}

CItem Divide(const CReal& a, const CReal& b) {
    return CItem::Real(a.Value() / b.Value());
}

constexpr CommandImpl kCommands[] = {
    Def<&Add>("+"),
    Def<&Subtract>("-"),
    Def<&Multiply>("*"),
    Def<&Divide>("/"),
};

}  // namespace

std::span<const CommandImpl> ArithmeticCommands() {
    return kCommands;
}

}  // namespace tarsel
