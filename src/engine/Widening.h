// The widening steps of the dispatcher: when no overload fits the arguments as they
// are, every argument of the step's class is replaced by its widened form and the
// overloads are scanned again. Steps accumulate, in table order.
#pragma once

#include <span>

#include "objects/Item.h"

namespace tarsel {

struct WideningStep {
    ClassId from;
    CItem (*widen)(const CBaseStackObject& object);
};

std::span<const WideningStep> WideningSteps();

}  // namespace tarsel
