// Little-endian byte builder for archives written out by hand in tests.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarsel {

using Bytes = std::vector<std::uint8_t>;

struct ByteBuilder {
    Bytes bytes;
    // The comma operator appends the byte and then yields *this, so calls chain.
    ByteBuilder& Byte(std::uint8_t b) { return bytes.push_back(b), *this; }
    ByteBuilder& Word(std::uint16_t w) { return Byte(w & 0xFF).Byte(w >> 8); }
    // The low half goes first at every width, so WORDs, DWORDs and doubles all come out
    // little-endian.
    ByteBuilder& Dword(std::uint32_t d) { return Word(d & 0xFFFF).Word(d >> 16); }
    ByteBuilder& Double(double value) {
        // bit_cast keeps the exact IEEE bit pattern, so -0.0 is written as it is.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        return Dword(static_cast<std::uint32_t>(bits))
            .Dword(static_cast<std::uint32_t>(bits >> 32));
    }
    // A string of fewer than 255 characters, in UTF-16.
    ByteBuilder& Wide(std::u16string_view text) {
        // FF, then the WORD FFFE (bytes FE FF), then a one-byte length; the cast keeps only the
        // low 8 bits of the length.
        Byte(0xFF).Word(0xFFFE).Byte(static_cast<std::uint8_t>(text.size()));
        for (char16_t c : text) Word(c);
        return *this;
    }
    ByteBuilder& NewClass(std::string_view name, std::uint16_t schema = 1) {
        // New-class record: FFFF, the schema WORD, the name's length as a WORD, then its 8-bit
        // characters.
        Word(0xFFFF).Word(schema).Word(static_cast<std::uint16_t>(name.size()));
        for (char c : name) Byte(static_cast<std::uint8_t>(c));
        return *this;
    }
};

}  // namespace tarsel
