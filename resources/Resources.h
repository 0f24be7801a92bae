// Texts embedded in the program at build time.
#pragma once

#include <string_view>

namespace tarsel {

// resources/strings.txt, UTF-8.
std::string_view StringTableResource();

// resources/units.txt, code page 1252 with CR LF line ends.
std::string_view UnitTableResource();

}  // namespace tarsel
