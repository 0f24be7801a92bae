// Importing one HP48 transfer file: its header checked, its object text read the way the
// HP 48 reads it, and what the user must know before that text runs as an entry line.
#pragma once

#include <filesystem>
#include <vector>

#include "objects/Text.h"

namespace tarsel {

struct Hp48ImportResult {
    enum class Status {
        Ok,
        Unreadable,  // the file could not be opened or read completely; no message
        BadFormat,   // no transfer file header that fits
        Refused,     // it holds what this calculator would not run as written
    };
    Status status = Status::Ok;
    Text objectText;             // for Ok: the translated text, to be run as an entry line
    Text message;                // for BadFormat and Refused: what to tell the user
    std::vector<Text> warnings;  // for Ok: what the user should know about the text
};

// Reads `file` and checks it as ParseHp48Text does.
Hp48ImportResult ReadHp48File(const std::filesystem::path& file, char16_t decimalPoint);

// `fileText` holds one byte of a transfer file in each element. The header (up to the first
// ";" outside comments) must hold "%%HP:", a translation mode T(0) to T(3) and F(...) with
// `decimalPoint`. The object text after it is answered in the calculator's spelling, line
// ends made blanks; it is refused when it holds a character that means nothing here.
// Local variables and loop counters that are named as commands give warnings.
Hp48ImportResult ParseHp48Text(TextView fileText, char16_t decimalPoint);

}  // namespace tarsel
