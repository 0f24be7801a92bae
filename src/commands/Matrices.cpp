// Matrix and vector arithmetic and linear algebra.
#include "commands/Families.h"

namespace tarsel {

std::span<const CommandImpl> MatrixCommands() {
    return {};
}

}  // namespace tarsel
