#include "document/Hp48Reader.h"

#include <algorithm>
#include <string>

#include "document/Hp48Characters.h"
#include "engine/CommandTable.h"
#include "objects/Strings.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsAsciiAlphanumeric(char16_t c) {
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

bool IsWhite(char16_t c) {
    return c == u' ' || c == u'\t' || IsLineEnd(c);
}

// Whether the bytes are UTF-8 holding at least one character above 127. A file from the
// calculator hardly ever is: UTF-8 wants each byte from 194 on (mostly accented letters
// there) followed by bytes from 128 to 191 (its symbols and punctuation).
bool IsUtf8(TextView bytes) {
    bool wide = false;
    for (size_t at = 0; at < bytes.size();) {
        const char16_t lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const size_t length = lead >= 0xF5   ? 0
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC2 ? 2
                                             : 0;
        if (length == 0 || at + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if (bytes[at + k] < 0x80 || bytes[at + k] > 0xBF) return false;
        at += length;
        wide = true;
    }
    return wide;
}

// The HP 48 codes of a UTF-8 text; characters outside the set stay as they are, but the
// control characters 128 to 159 of Unicode, which would pass for HP 48 codes, do not.
Text CodesOfUtf8(TextView bytes) {
    const std::string utf8(bytes.begin(), bytes.end());
    Text characters = FromUtf8(utf8);
    if (characters.starts_with(u'\uFEFF')) characters.erase(0, 1);
    for (char16_t& c : characters) {
        if (const auto code = Hp48CodeOfCharacter(c)) {
            c = *code;
        } else if (c < 0xA0) {
            c = kReplacement;
        }
    }
    return characters;
}

struct Escape {
    std::uint8_t code;
    size_t length;  // after the backslash
};

// The code that a backslash followed by `rest` spells, if any.
std::optional<Escape> EscapeAt(TextView rest) {
    if (rest.starts_with(u'\\')) return Escape{'\\', 1};
    if (rest.size() >= 3 && std::all_of(rest.begin(), rest.begin() + 3, IsAsciiDigit)) {
        const int code = (rest[0] - u'0') * 100 + (rest[1] - u'0') * 10 + (rest[2] - u'0');
        if (code <= 0xFF) return Escape{static_cast<std::uint8_t>(code), 3};
    }
    if (rest.size() >= 2) {
        if (const auto code = Hp48CodeOfSpelling(rest.substr(0, 2))) return Escape{*code, 2};
    }
    return std::nullopt;
}

// Reads HP 48 codes into the calculator's text, one character at a time, the way the HP 48
// parser sees them: strings keep their characters, comments are left out.
class CodeReader {
public:
    explicit CodeReader(TextView codes) : codes_(codes) {}

    Hp48Text Read() {
        for (at_ = 0; at_ < codes_.size(); ++at_) {
            const char16_t c = codes_[at_];
            if (inString_) {
                InString(c);
            } else {
                Outside(c);
            }
            if (EndsLine(codes_, at_)) ++line_;
        }
        return {std::move(text_), unreadable_};
    }

private:
    char16_t Next() const { return at_ + 1 < codes_.size() ? codes_[at_ + 1] : u'\0'; }

    void InString(char16_t c) {
        if (c == u'"') inString_ = false;
        if (c < 0x80 || c > 0xFF) {
            text_ += c;
            return;
        }
        const auto code = static_cast<std::uint8_t>(c);
        const Hp48Character* row = FindHp48Character(code);
        text_ += row && row->reading == Hp48Reading::Spelled ? Text(row->tarsel)
                                                             : Hp48CharacterText(code);
    }

    void Outside(char16_t c) {
        switch (c) {
            case u'"':
                inString_ = true;
                text_ += c;
                return;
            case u'@':
                SkipComment();
                return;
            case u'\t':
                text_ += u' ';
                return;
            case u'#':
                text_ += c;
                JoinBinaryInteger();
                return;
            case u'\\':
                // What is left of a backslash is no code the HP 48 knows ("\oX"), and the
                // entry line would drop a word that begins with it without a word.
                Unreadable(c);
                return;
            default:
                if (c < 0x80) {
                    text_ += c;
                } else {
                    HighCharacter(c);
                }
        }
    }

    // The comment ends at the next "@", which goes with it, or before the line end. It
    // separates what stands on either side, as a blank does.
    void SkipComment() {
        size_t end = at_ + 1;
        while (end < codes_.size() && codes_[end] != u'@' && !IsLineEnd(codes_[end])) ++end;
        at_ = end < codes_.size() && codes_[end] == u'@' ? end : end - 1;
        text_ += u' ';
    }

    // The HP 48 writes binary integers with a blank after the "#": # 1Fh.
    void JoinBinaryInteger() {
        size_t end = at_ + 1;
        while (end < codes_.size() && (codes_[end] == u' ' || codes_[end] == u'\t')) ++end;
        if (end > at_ + 1 && end < codes_.size() && IsAsciiAlphanumeric(codes_[end])) at_ = end - 1;
    }

    void HighCharacter(char16_t c) {
        if (const Hp48Character* row = c <= 0xFF ? FindHp48Character(c) : nullptr) {
            switch (row->reading) {
                case Hp48Reading::Spelled:
                    text_ += row->tarsel;
                    return;
                case Hp48Reading::Command:
                    if (StandsAlone()) {
                        text_ += row->tarsel;
                        return;
                    }
                    break;
                case Hp48Reading::Letter:
                    text_ += row->character;
                    return;
                case Hp48Reading::Nothing:
                    break;
            }
        } else if (c != kReplacement && (IsLetter(c) || IsNameSpecial(c))) {
            text_ += c;
            return;
        }
        Unreadable(c);
    }

    void Unreadable(char16_t c) {
        if (!unreadable_) unreadable_ = Hp48Unreadable{line_, c};
        text_ += c;
    }

    // A character that is a command is one only between blanks, line ends, comments, the
    // braces of a list or the quotes of a name: "\v/X" is no square root of X here.
    bool StandsAlone() const {
        const auto bounds = [](char16_t c) {
            return c == u'\0' || IsWhite(c) || c == u'@' || c == u'\'' || c == u'{' || c == u'}';
        };
        return bounds(text_.empty() ? u'\0' : text_.back()) && bounds(Next());
    }

    TextView codes_;
    size_t at_ = 0;
    int line_ = 1;
    bool inString_ = false;
    Text text_;
    std::optional<Hp48Unreadable> unreadable_;
};

// Walks the blank-separated words of a program text outside its strings, and notes the
// variables that "->" and "for" bind.
class BindingScanner {
public:
    BindingScanner(TextView text, size_t from) : text_(text), from_(std::min(from, text.size())) {
        for (size_t at = 0; at < from_; ++at)
            if (EndsLine(text, at)) ++line_;
    }

    std::vector<Hp48CommandName> Scan() {
        bool inString = false;
        for (size_t at = from_; at < text_.size(); ++at) {
            const char16_t c = text_[at];
            if (inString) {
                inString = c != u'"';
            } else if (c == u'"' || IsWhite(c)) {
                Word();
                inString = c == u'"';
            } else {
                if (word_.empty()) wordLine_ = line_;
                word_ += c;
            }
            if (EndsLine(text_, at)) ++line_;
        }
        Word();
        return std::move(found_);
    }

private:
    enum class Expect { Anything, Locals, Counter };

    void Word() {
        if (word_.empty()) return;
        switch (expect_) {
            case Expect::Counter:
                Note(Hp48CommandName::Kind::Counter);
                expect_ = Expect::Anything;
                break;
            case Expect::Locals:
                // The names end where the program or formula that uses them begins.
                if (!word_.starts_with(u"<<") && !word_.starts_with(u'\'')) {
                    Note(Hp48CommandName::Kind::Local);
                    break;
                }
                expect_ = Expect::Anything;
                [[fallthrough]];
            case Expect::Anything:
                if (EqualsIgnoringAsciiCase(word_, KeywordText(keyword::kArrow))) {
                    expect_ = Expect::Locals;
                } else if (EqualsIgnoringAsciiCase(word_, KeywordText(keyword::kFor))) {
                    expect_ = Expect::Counter;
                }
                break;
        }
        word_.clear();
    }

    void Note(Hp48CommandName::Kind kind) {
        if (!FindCommand(word_)) return;
        const bool known = std::any_of(
            found_.begin(), found_.end(),
            [&](const Hp48CommandName& name) { return name.kind == kind && name.name == word_; });
        if (!known) found_.push_back({kind, wordLine_, word_});
    }

    TextView text_;
    size_t from_ = 0;
    int line_ = 1;
    int wordLine_ = 1;
    Text word_;
    Expect expect_ = Expect::Anything;
    std::vector<Hp48CommandName> found_;
};

}  // namespace

bool EndsLine(TextView text, size_t at) {
    return text[at] == u'\n' ||
           (text[at] == u'\r' && (at + 1 == text.size() || text[at + 1] != u'\n'));
}

Text DecodeHp48(TextView bytes) {
    const Text characters = IsUtf8(bytes) ? CodesOfUtf8(bytes) : Text(bytes);
    Text codes;
    codes.reserve(characters.size());
    for (size_t at = 0; at < characters.size(); ++at) {
        const std::optional<Escape> escape =
            characters[at] == u'\\' ? EscapeAt(TextView(characters).substr(at + 1)) : std::nullopt;
        if (escape) {
            codes += char16_t{escape->code};
            at += escape->length;
        } else {
            codes += characters[at];
        }
    }
    return codes;
}

Hp48Text ReadHp48Text(TextView bytes) {
    const Text codes = DecodeHp48(bytes);
    return CodeReader(codes).Read();
}

std::vector<Hp48CommandName> VariablesNamedAsCommands(TextView text, size_t from) {
    return BindingScanner(text, from).Scan();
}

}  // namespace tarsel
