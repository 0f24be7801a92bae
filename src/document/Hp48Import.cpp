#include "document/Hp48Import.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "document/Files.h"
#include "document/Hp48Characters.h"
#include "document/Hp48Reader.h"
#include "document/Transfer.h"
#include "engine/StringTable.h"

namespace tarsel {
namespace {

using Status = Hp48ImportResult::Status;

// Text `number` of the string table with %1, %2, ... replaced by the arguments, in one
// pass: an argument that holds "%2" (a name may) stays as it is.
Text FillIn(int number, std::initializer_list<Text> arguments) {
    const Text& pattern = GetString(number);
    Text text;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const size_t index =
            at + 1 < pattern.size() ? size_t(pattern[at + 1] - u'1') : arguments.size();
        if (pattern[at] == u'%' && index < arguments.size()) {
            text += arguments.begin()[index];
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

Text Number(int value) {
    const std::string digits = std::to_string(value);
    return Text(digits.begin(), digits.end());
}

Hp48ImportResult Failure(Status status, Text message) {
    return {status, {}, std::move(message), {}};
}

// How the user sees the character in the file: its HP 48 spelling and what it looks like.
Text CharacterName(char16_t code) {
    if (code < 0x80 || code > 0xFF) return u"\"" + Text(1, code) + u"\"";
    const auto hp48 = static_cast<std::uint8_t>(code);
    return u"\"" + Hp48Escape(hp48) + u"\" (" + Hp48CharacterText(hp48) + u")";
}

// The one character between "X(" and ")" in the header, for the setting X.
std::optional<char16_t> HeaderSetting(TextView header, char16_t setting) {
    const Text opening{setting, u'('};
    for (size_t at = header.find(opening); at != TextView::npos; at = header.find(opening, at + 1))
        if (at + 3 < header.size() && header[at + 3] == u')') return header[at + 2];
    return std::nullopt;
}

// Nothing when the header fits; else why the file is not imported. The angle setting is
// not looked at: the object text reads the same in either angle mode, and every
// translation mode is read the same way.
std::optional<Hp48ImportResult> HeaderProblem(TextView header, char16_t decimalPoint) {
    const std::optional<char16_t> mode = HeaderSetting(header, u'T');
    const std::optional<char16_t> separator = HeaderSetting(header, u'F');
    if (header.find(u"%%HP:") == TextView::npos || !mode || *mode < u'0' || *mode > u'3' ||
        !separator)
        return Failure(Status::BadFormat, GetString(kTextHp48BadFormat));
    if (*separator != decimalPoint)
        return Failure(Status::Refused, FillIn(kTextHp48OtherSeparator,
                                               {Text(1, *separator), Text(1, decimalPoint)}));
    return std::nullopt;
}

Text Warning(const Hp48CommandName& name) {
    const int text = name.kind == Hp48CommandName::Kind::Local ? kTextHp48LocalIsCommand
                                                               : kTextHp48CounterIsCommand;
    return FillIn(text, {Number(name.line), name.name});
}

}  // namespace

Hp48ImportResult ReadHp48File(const std::filesystem::path& file, char16_t decimalPoint) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    if (!bytes) return Failure(Status::Unreadable, {});
    return ParseHp48Text(TextFromBytes(*bytes), decimalPoint);
}

Hp48ImportResult ParseHp48Text(TextView fileText, char16_t decimalPoint) {
    const Hp48Text read = ReadHp48Text(fileText);
    const size_t end = read.text.find(u';');
    if (end == Text::npos) return Failure(Status::BadFormat, GetString(kTextHp48BadFormat));
    if (auto problem = HeaderProblem(TextView(read.text).substr(0, end), decimalPoint))
        return std::move(*problem);
    if (const auto& unreadable = read.unreadable)
        return Failure(Status::Refused,
                       FillIn(kTextHp48Unreadable,
                              {Number(unreadable->line), CharacterName(unreadable->code)}));
    Hp48ImportResult result;
    for (const Hp48CommandName& name : VariablesNamedAsCommands(read.text, end + 1))
        result.warnings.push_back(Warning(name));
    result.objectText = LineEndsAsBlanks(read.text.substr(end + 1));
    return result;
}

}  // namespace tarsel
