// Number helpers shared by the arithmetic commands.
#pragma once

namespace tarsel {

// Rounds away the noise that subtracting nearly equal numbers leaves: when both
// operands share their decimal exponent and the result r is smaller, r is rounded at
// the 15th significant digit of the operands (or becomes 0 past that).
double CancellationCleanup(double p, double q, double r);

}  // namespace tarsel
