#include "commands/ArrayMath.h"

namespace tarsel {

// The values have been computed by the time they are handed over; the flag test is the
// scalar one.
bool FaultRaised(std::span<const double>) {
    return FaultRaised(0.0);
}

}  // namespace tarsel
