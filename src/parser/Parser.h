// The entry-line parser: a scanner that cuts text into pieces, keeping bracketed and
// quoted constructs whole, and a dispatcher that hands each piece to its class's parser.
#pragma once

#include "objects/Item.h"

namespace tarsel {

// Appends the objects of `text` to `out`, in order.
void SplitObjects(TextView text, CItemList& out);

// One piece to one object; an empty handle for an empty piece or one that is
// neither a number nor a name.
CItem ParseToken(TextView piece);

// SplitObjects, then AssembleStructures: the bodies of lists and programs.
void ParseObjects(TextView text, CItemList& out);

}  // namespace tarsel
