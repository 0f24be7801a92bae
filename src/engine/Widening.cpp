#include "engine/Widening.h"

#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

// A tagged argument is replaced by a copy of what it tags.
CItem StripTag(const CBaseStackObject& object) {
    const CItem& inner = static_cast<const CTag&>(object).GetObject();
    return inner ? inner->Clone() : CItem{};
}

// A binary integer becomes the real nearest to its whole 64-bit value.
CItem IntegerToReal(const CBaseStackObject& object) {
    return CItem::Real(static_cast<double>(static_cast<const CInteger&>(object).Value()));
}

CItem RealToComplex(const CBaseStackObject& object) {
    return Make<CComplex>(static_cast<const CReal&>(object).Value(), 0.0);
}

constexpr WideningStep kSteps[] = {
    {ClassId::Tag, &StripTag},
    {ClassId::Integer, &IntegerToReal},
    {ClassId::Real, &RealToComplex},
};

}  // namespace

std::span<const WideningStep> WideningSteps() {
    return kSteps;
}

}  // namespace tarsel
