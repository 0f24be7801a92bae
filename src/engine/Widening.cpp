#include "engine/Widening.h"

#include "objects/Strings.h"

namespace tarsel {
namespace {

// A tagged argument is replaced by a copy of what it tags.
CItem StripTag(const CBaseStackObject& object) {
    const CItem& inner = static_cast<const CTag&>(object).GetObject();
    return inner ? inner->Clone() : CItem{};
}

constexpr WideningStep kSteps[] = {
    {ClassId::Tag, &StripTag},
};

}  // namespace

std::span<const WideningStep> WideningSteps() {
    return kSteps;
}

}  // namespace tarsel
