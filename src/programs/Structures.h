// Builders of the control structures assembled from keyword runs.
#pragma once

#include <span>

#include "objects/Item.h"

namespace tarsel {

// Builds a structure from its opener, the items between and its closer; raises the
// structure's syntax errors.
using StructureBuilder = CItem (*)(std::span<const CItem> items);

// The builder of the structure that keyword `code` opens, or null when this build has
// none (its keywords then stay ordinary names).
StructureBuilder BuilderFor(int code);

}  // namespace tarsel
