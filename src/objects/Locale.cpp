/*
 * Keeps one global set of locale characters, which the getter returns by reference and the setter
 * replaces as a whole.
 */
#include "objects/Locale.h"

namespace tarsel {
namespace {
LocaleCharacters g_characters;
}

const LocaleCharacters& GetLocaleCharacters() {
    return g_characters;
}

void SetLocaleCharacters(const LocaleCharacters& characters) {
    g_characters = characters;
}

}  // namespace tarsel
