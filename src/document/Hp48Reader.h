// Reading the text of an HP 48 transfer file as the HP 48 reads it, in the calculator's
// own spelling: what it says, or the first character that says nothing here.
#pragma once

#include <optional>
#include <vector>

#include "objects/Text.h"

namespace tarsel {

// The characters of a transfer file as HP 48 codes: each byte from 128 on is a character of
// the HP 48 set, as is each backslash spelling ("\<<", "\\", "\171"). A file in UTF-8 (the
// way text copied from a web page is often saved) is read as the characters it spells;
// a character outside the HP 48 set is then kept as the Unicode character it is.
// `bytes` holds one byte of the file in each element.
Text DecodeHp48(TextView bytes);

// A character that the calculator cannot read where it stands.
struct Hp48Unreadable {
    int line = 0;
    char16_t code = 0;  // an HP 48 code up to 255, else a Unicode character
    friend bool operator==(const Hp48Unreadable&, const Hp48Unreadable&) = default;
};

struct Hp48Text {
    Text text;  // the calculator's spelling; line ends are kept, so lines can be named
    std::optional<Hp48Unreadable> unreadable;  // the first one
};

// The file text (`bytes` as for DecodeHp48) as the calculator's entry text: comments ("@" to
// the next "@" or the end of the line, never inside a string) left out, tabs made blanks,
// "# 1Fh" joined to "#1Fh", and every HP 48 character in the spelling of this calculator.
Hp48Text ReadHp48Text(TextView bytes);

// Whether the character at `at` ends a line: LF, or a CR that no LF follows.
bool EndsLine(TextView text, size_t at);

// A local variable or loop counter that a program names as a command: here the command
// runs where the program means the variable.
struct Hp48CommandName {
    enum class Kind { Local, Counter };
    Kind kind = Kind::Local;
    int line = 0;
    Text name;
    friend bool operator==(const Hp48CommandName&, const Hp48CommandName&) = default;
};
// The names bound after "->" and "for" in `text` (as ReadHp48Text gives it) from `from` on
// that name a command, each name of each kind once; lines count from the start of `text`.
std::vector<Hp48CommandName> VariablesNamedAsCommands(TextView text, size_t from);

}  // namespace tarsel
