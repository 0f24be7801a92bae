// Locale characters used by every number text, the parser and the entry line. They are
// process-wide, set once by the front end at start-up from the user's locale.
#pragma once

namespace tarsel {

struct LocaleCharacters {
    char16_t decimalPoint = u'.';
    char16_t listSeparator = u',';
    char16_t thousandsSeparator = u',';
};

const LocaleCharacters& GetLocaleCharacters();
void SetLocaleCharacters(const LocaleCharacters& characters);

}  // namespace tarsel
