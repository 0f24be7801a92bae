// The HP 48 character set above 127 as transfer files spell it, and what each of its
// characters is read as by this calculator.
#pragma once

#include <cstdint>
#include <optional>

#include "objects/Text.h"

namespace tarsel {

enum class Hp48Reading : std::uint8_t {
    Spelled,  // `tarsel` wherever it stands, strings included: the spellings imports always had
    Command,  // `tarsel`, a command, where the character stands alone outside a string
    Letter,   // the character itself, valid in names
    Nothing,  // nothing this calculator can read outside a string
};

struct Hp48Character {
    std::uint8_t code;
    TextView spelling;   // the two characters after the backslash
    TextView character;  // the Unicode character it stands for
    Hp48Reading reading;
    TextView tarsel = {};  // Spelled and Command: what the calculator reads
    TextView alias = {};   // a second spelling that files use
};

// The row of `code`; null for a code without a spelling of its own (below 128 the code is
// ASCII, from 160 on ISO 8859-1).
const Hp48Character* FindHp48Character(std::uint8_t code);
// The code that "\" + `spelling` stands for, when `spelling` is one.
std::optional<std::uint8_t> Hp48CodeOfSpelling(TextView spelling);
// The code of the HP 48 character that is the Unicode character `c`, when there is one.
std::optional<std::uint8_t> Hp48CodeOfCharacter(char16_t c);
// The Unicode character for `code`.
Text Hp48CharacterText(std::uint8_t code);
// How a transfer file writes `code` in translation mode 3: "\" with its spelling or its
// three decimal digits.
Text Hp48Escape(std::uint8_t code);

}  // namespace tarsel
