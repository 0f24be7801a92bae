// Element commands: reading and writing single elements of lists, vectors, matrices
// and the variables that hold them.
#include "commands/Elements.h"

#include <cmath>

#include "commands/Families.h"
#include "engine/Error.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"

namespace tarsel {

IndexList ReadIndexList(const CObjectList& list) {
    const CItemList& items = list.Items();
    if (items.Count() < 1 || items.Count() > 2) throw xCommand(kErrBadArgumentValue);
    IndexList index;
    index.count = static_cast<int>(items.Count());
    for (int i = 0; i < index.count; ++i) {
        const auto* real = As<CReal>(items[i]);
        if (!real) throw xCommand(kErrBadArgumentValue);
        // NaN and values far outside the range fail the same test.
        const double whole = std::trunc(real->Value());
        if (!(whole >= 1.0 && whole <= kMaxIndexValue)) throw xCommand(kErrInvalidDimension);
        index.values[i] = static_cast<int>(whole);
    }
    return index;
}

std::span<const CommandImpl> ElementCommands() {
    return {};
}

}  // namespace tarsel
