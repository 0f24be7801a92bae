// The string table: user-visible texts addressed by number, embedded from
// resources/strings.txt at build time.
#pragma once

#include <cstddef>

#include "objects/Text.h"

namespace tarsel {

enum TextNumber : int {
    kTextFirstCommand = 1000,  // command i has text number 1000 + i
    kTextFitModel = 61373,
    kTextKeywordIf = 61414,    // keywords if..-> are 61414..61428 in table order
    kTextErrors = 61440,
    kTextErrorLine = 61441,
    kTextInput = 61442,
    kTextIdlePrompt = 61443,
    kTextDisplayModes = 61450,
    kTextBases = 61451,
    kTextAngleModes = 61452,
    kTextCoordinateModes = 61453,
    kTextFailedToOpen = 61460,
    kTextUnexpectedFormat = 61461,
    kTextFailedToSave = 61462,
    kTextInvalidDirectory = 61470,
    kTextHp48FileNotOpened = 61471,
    kTextHp48BadFormat = 61472,
    kTextHp48Unreadable = 61473,
    kTextHp48OtherSeparator = 61474,
    kTextHp48LocalIsCommand = 61475,
    kTextHp48CounterIsCommand = 61476,
};

// The whole text of entry `number`; empty when there is none.
const Text& GetString(int number);

// Line `line` (from 0) of entry `number`, lines being separated by "\n"; empty past the end.
Text StringLine(int number, size_t line);

}  // namespace tarsel
