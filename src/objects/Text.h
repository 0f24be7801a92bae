// Text helpers: the calculator keeps every text as UTF-16 code units, as the
// document file stores them; front ends talk UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarsel {

using Text = std::u16string;
using TextView = std::u16string_view;

Text FromUtf8(std::string_view utf8);
// Bytes of the Windows Western code page 1252 (the unit table, HP48 transfer files); the
// five bytes the code page leaves undefined stand for the control characters of their value.
Text FromWindows1252(std::string_view bytes);
char16_t FromWindows1252(unsigned char byte);
std::string ToUtf8(TextView text);

// `text` without the blanks, tabs and line breaks at either end.
TextView TrimWhiteSpace(TextView text);

// Case folding of A..Z only: command names and keywords ignore the case of
// these letters and nothing else.
constexpr char16_t FoldAsciiCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? c + 32 : c;
}
bool EqualsIgnoringAsciiCase(TextView a, TextView b);

// A hash of the exact text (FNV-1a), never 0: variable lists compare names by it first.
constexpr std::uint32_t HashText(TextView text) {
    std::uint32_t hash = 2166136261u;
    for (const char16_t c : text) hash = (hash ^ c) * 16777619u;
    return hash | 1u;
}
Text ToUpperAscii(TextView text);

}  // namespace tarsel
