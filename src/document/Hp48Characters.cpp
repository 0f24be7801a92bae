#include "document/Hp48Characters.h"

#include <algorithm>
#include <iterator>

namespace tarsel {
namespace {

using enum Hp48Reading;

// Every code from 128 to 159, and the codes above with a spelling of their own; in code
// order. The angle sign, the integral and the arrows other than "->" are commands or
// syntax on the HP 48 that this calculator does not have.
constexpr Hp48Character kHp48Characters[] = {
    {128, u"<)", u"\u2221", Nothing},             // angle of polar input
    {129, u"x-", u"x\u0304", Nothing},            // mean
    {130, u".V", u"\u2207", Nothing},             // nabla
    {131, u"v/", u"\u221A", Command, u"sqrt"},    // square root
    {132, u".S", u"\u222B", Nothing},             // integral
    {133, u"GS", u"\u03A3", Spelled, u"SUM"},     // sigma of the statistics commands
    {134, u"|>", u"\u25B6", Nothing},             // right triangle
    {135, u"pi", u"\u03C0", Command, u"pi"},      // pi
    {136, u".d", u"\u2202", Nothing},             // derivative
    {137, u"<=", u"\u2264", Spelled, u"<="},      // less or equal
    {138, u">=", u"\u2265", Spelled, u">="},      // greater or equal
    {139, u"=/", u"\u2260", Spelled, u"<>"},      // not equal
    {140, u"Ga", u"\u03B1", Letter},              // alpha
    {141, u"->", u"\u2192", Spelled, u"->"},      // right arrow
    {142, u"<-", u"\u2190", Nothing},             // left arrow
    {143, u"|v", u"\u2193", Nothing},             // down arrow
    {144, u"|^", u"\u2191", Nothing},             // up arrow
    {145, u"Gg", u"\u03B3", Letter},              // gamma
    {146, u"Gd", u"\u03B4", Letter},              // delta
    {147, u"Ge", u"\u03B5", Letter},              // epsilon
    {148, u"Gn", u"\u03B7", Letter},              // eta
    {149, u"Gh", u"\u03B8", Letter},              // theta
    {150, u"Gl", u"\u03BB", Letter},              // lambda
    {151, u"Gr", u"\u03C1", Letter},              // rho
    {152, u"Gs", u"\u03C3", Letter},              // sigma
    {153, u"Gt", u"\u03C4", Letter},              // tau
    {154, u"Gw", u"\u03C9", Letter},              // omega
    {155, u"GD", u"\u0394", Letter},              // capital delta
    {156, u"GP", u"\u03A0", Letter, {}, u"PI"},   // capital pi
    {157, u"GW", u"\u03A9", Letter},              // capital omega
    {158, u"[]", u"\u25A0", Nothing},             // block
    {159, u"oo", u"\u221E", Nothing},             // infinity
    {171, u"<<", u"\u00AB", Spelled, u"<<"},      // program start
    {176, u"^o", u"\u00B0", Spelled, u"\u00B0"},  // degree, in units
    {181, u"Gm", u"\u00B5", Spelled, u"\u00B5"},  // micro, in units
    {187, u">>", u"\u00BB", Spelled, u">>"},      // program end
    {215, u".x", u"\u00D7", Nothing},             // multiplication sign
    {216, u"O/", u"\u00D8", Letter, {}, u"0/"},   // O with stroke
    {223, u"Gb", u"\u00DF", Letter},              // sharp s, written as a beta
    {247, u":-", u"\u00F7", Nothing},             // division sign
};

}  // namespace

const Hp48Character* FindHp48Character(std::uint8_t code) {
    const auto row = std::lower_bound(std::begin(kHp48Characters), std::end(kHp48Characters), code,
                                      [](const Hp48Character& character, std::uint8_t wanted) {
                                          return character.code < wanted;
                                      });
    return row != std::end(kHp48Characters) && row->code == code ? &*row : nullptr;
}

std::optional<std::uint8_t> Hp48CodeOfSpelling(TextView spelling) {
    for (const Hp48Character& character : kHp48Characters)
        if (spelling == character.spelling ||
            (!character.alias.empty() && spelling == character.alias))
            return character.code;
    return std::nullopt;
}

std::optional<std::uint8_t> Hp48CodeOfCharacter(char16_t c) {
    for (const Hp48Character& character : kHp48Characters)
        if (character.character == TextView(&c, 1)) return character.code;
    // 160 to 255 are the characters of ISO 8859-1; 128 to 159 are not its control codes.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
    return std::nullopt;
}

Text Hp48CharacterText(std::uint8_t code) {
    if (const Hp48Character* character = FindHp48Character(code)) return Text(character->character);
    return Text(1, char16_t{code});
}

Text Hp48Escape(std::uint8_t code) {
    if (const Hp48Character* character = FindHp48Character(code))
        return u"\\" + Text(character->spelling);
    const char16_t digits[] = {u'\\', char16_t(u'0' + code / 100), char16_t(u'0' + code / 10 % 10),
                               char16_t(u'0' + code % 10)};
    return Text(std::begin(digits), std::end(digits));
}

}  // namespace tarsel
