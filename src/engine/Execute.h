// Entry-line execution and the undo history that it feeds.
#pragma once

#include "objects/Text.h"

namespace tarsel {

// Parses `text` whole, then evaluates its objects left to right. Never raises: an
// error is recorded as the document's last error and the stack is put back as it was
// before the line. Every successful line is a new undo level.
void ExecuteLine(TextView text);

bool CanUndo();
bool CanRedo();
// One level back or forward in the history; nothing happens when there is none.
void Undo();
void Redo();

}  // namespace tarsel
