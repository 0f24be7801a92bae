#include "programs/Structures.h"

namespace tarsel {

// Conditionals, loops and local variables join here with their classes.
StructureBuilder BuilderFor(int) {
    return nullptr;
}

}  // namespace tarsel
