// Texts embedded in the program at build time.
#pragma once

#include <string_view>

namespace tarsel {

// resources/strings.txt, UTF-8.
std::string_view StringTableResource();

}  // namespace tarsel
