/*
 * Builds the terminal's texts without touching a terminal. TerminalSafe escapes control bytes, and
 * every multi-line text goes through AppendLabelled, which puts a label before the first line and
 * indents the later lines to the label's width. The stack, single levels and choice lists all
 * share that layout with different labels, and TopOfStack picks how many levels fit in a line
 * budget. The rest reads typed input: choice answers, the caret offset, entered lines and
 * command-name completion, where prefix matching and the common start share the same folding of
 * A..Z only.
 */
#include "cli/TerminalText.h"

#include <algorithm>
#include <charconv>

#include "objects/Text.h"

namespace tarsel::cli {
namespace {

// The UTF-8 bytes of U+FFFD, written in place of each two-byte C1 control.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Always yields at least one piece: "" gives {""}, and "a\n" gives {"a", ""}, so a trailing line
// feed adds an empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// `text` under `label`: its first line beside it, further lines indented to its width.
void AppendLabelled(std::string& out, const std::string& label, std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    out += label;
    for (size_t j = 0; j < lines.size(); ++j) {
        // Empty lines get neither the indent nor the space, so no trailing blanks are written, yet
        // each line still ends with a line feed. The label itself is written even when the first
        // line is empty.
        if (j > 0 && !lines[j].empty()) out.append(label.size(), ' ');
        if (!lines[j].empty()) out += ' ' + TerminalSafe(lines[j]);
        out += '\n';
    }
}

std::string RightAligned(size_t number, size_t width) {
    const std::string digits = std::to_string(number);
    // A number wider than `width` is not cut; the padding just drops to zero.
    return std::string(width - std::min(width, digits.size()), ' ') + digits;
}

// "%3d:", widened for every level once the deepest needs more than three digits, so
// that the texts stay in one column.
std::string LevelLabel(size_t level, size_t depth) {
    // Example: depth 1000 has four digits, so level 7 is labelled "   7:" and level 1000 "1000:".
    return RightAligned(level, std::max<size_t>(3, std::to_string(depth).size())) + ':';
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Command names ignore the case of A..Z only; the bytes of other characters are kept.
char FoldByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return FoldByte(a) == FoldByte(b); });
}

size_t CommonStartLength(std::string_view a, std::string_view b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && FoldByte(a[n]) == FoldByte(b[n])) ++n;
    // Never cut a UTF-8 sequence in two.
    while (n > 0 && n < a.size() && (static_cast<unsigned char>(a[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            safe += '^';
            // XOR with 0x40 maps 0x01 to 'A' and 0x7F to '?', giving "^A" and "^?".
            safe += static_cast<char>(byte ^ 0x40);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080..U+009F: some terminals take U+009B as the start of a control sequence.
            safe += kReplacementCharacter;
            // Skips the second byte of the pair, since both were replaced together.
            ++i;
        } else {
            safe += static_cast<char>(byte);
        }
    }
    return safe;
}

std::string FormatStack(const std::vector<std::string>& texts) {
    if (texts.empty()) return LevelLabel(1, 1) + "\n";
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i)
        AppendLabelled(out, LevelLabel(texts.size() - i, texts.size()), texts[i]);
    return out;
}

std::string FormatLevel(size_t level, size_t depth, std::string_view text) {
    std::string out;
    AppendLabelled(out, LevelLabel(level, depth), text);
    return out;
}

StackTop TopOfStack(size_t depth, size_t lines,
                    const std::function<std::optional<std::string>(size_t level)>& labelled) {
    StackTop top;
    size_t used = 0;
    size_t level = 1;
    for (; level <= depth; ++level) {
        std::optional<std::string> text = labelled(level);
        if (!text) {
            if (level > 1) break;
            top.levelOneMissing = true;
            continue;
        }
        // Counts line feeds, one per line the labelled text holds.
        const auto textLines = static_cast<size_t>(std::ranges::count(*text, '\n'));
        // Below the deepest level, room stays for the line that counts those left out.
        const size_t countingLine = level < depth ? 1 : 0;
        if (level > 1 && used + textLines + countingLine > lines) break;
        used += textLines;
        top.levels.push_back(std::move(*text));
    }
    // A missing level 1 does not count as left out, because the loop went on past it.
    top.leftOut = depth - (level - 1);
    // Collected from level 1 upward, then reversed into deepest-first order.
    std::ranges::reverse(top.levels);
    return top;
}

std::string LeftOutLevelsLine(size_t count) {
    // Short, so that a narrow terminal keeps it on one line.
    return "(" + std::to_string(count) +
           (count == 1 ? " more level; .stack shows it)\n" : " more levels; .stack shows them)\n");
}

std::string FormatChoices(const std::vector<std::string>& items, int preselected) {
    // The number column is at least two wide. With 12 items the labels read "  1)" through " 12)",
    // and the leading column holds the "*" mark.
    const size_t width = std::max<size_t>(2, std::to_string(items.size()).size());
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const char mark = static_cast<int>(i) == preselected ? '*' : ' ';
        AppendLabelled(out, mark + RightAligned(i + 1, width) + ')', items[i]);
    }
    return out;
}

ChoiceAnswer ReadChoiceAnswer(std::string_view answer, int count, int preselected) {
    using Kind = ChoiceAnswer::Kind;
    const std::string_view word = TrimBlanks(answer);
    if (count <= 0) return {Kind::Cancel};
    if (word.empty()) {
        if (preselected >= 0 && preselected < count) return {Kind::Chosen, preselected};
        return {Kind::Cancel};
    }
    int number = 0;
    // from_chars must consume the whole trimmed word, so "2x", "+2", an overflow, or a number
    // outside 1..count all ask again.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc{} || end != word.data() + word.size() || number < 1 || number > count)
        return {Kind::Again};
    // Turns the number typed, counted from 1, into an index counted from 0.
    return {Kind::Chosen, number - 1};
}

size_t CaretOffset(std::u16string_view text, int caret) {
    // A caret at 0, below 0 or past the end all place the offset at the end of the whole UTF-8
    // text.
    if (caret <= 0 || static_cast<size_t>(caret) > text.size()) return ToUtf8(text).size();
    size_t units = static_cast<size_t>(caret) - 1;
    // When n - 1 units would stop between a high and a low surrogate, the low one is taken too.
    // Example: "a😀" is three units; caret 3 gives 2 units, text[2] is the low surrogate, so all 3
    // units are taken and the offset is 5 bytes.
    if (units < text.size() && IsLowSurrogate(text[units])) ++units;
    return ToUtf8(text.substr(0, units)).size();
}

Entry ClassifyEntry(std::string_view line) {
    // Tested before trimming, so only a truly empty line runs "dup". A line of blanks matches no
    // dot word and runs as typed.
    if (line.empty()) return {Entry::Kind::Run, "dup"};
    const std::string_view word = TrimBlanks(line);
    if (word == ".undo") return {Entry::Kind::Undo, {}};
    if (word == ".redo") return {Entry::Kind::Redo, {}};
    if (word == ".new") return {Entry::Kind::New, {}};
    if (word == ".stack") return {Entry::Kind::WholeStack, {}};
    return {Entry::Kind::Run, std::string(line)};
}

Completion CompleteCommandName(std::string_view prefix, std::span<const std::string> names) {
    Completion completion;
    for (const std::string& name : names) {
        if (StartsWithIgnoringAsciiCase(name, prefix)) completion.matches.push_back(name);
    }
    if (completion.matches.empty()) return completion;
    // Sorting puts the matches in byte order, so the replacement takes the spelling of the
    // lowest-sorting match.
    std::ranges::sort(completion.matches);
    const std::string& first = completion.matches.front();
    size_t common = first.size();
    for (const std::string& match : completion.matches) {
        // Example: prefix "si" matching "Sin" and "sinh" sorts "Sin" first; the case-folded common
        // start is 3, so the replacement is "Sin".
        common = std::min(common, CommonStartLength(first, match));
    }
    completion.replacement = first.substr(0, common);
    return completion;
}

std::vector<std::string> AvailableCommandNames(const CCommandList& commands) {
    std::vector<std::string> names;
    for (size_t i = 0; i < commands.Count(); ++i) {
        const CCommandBase& command = commands.At(i);
        // Only commands whose IsAvailable is true are listed, in the list's own order.
        if (command.IsAvailable()) names.push_back(ToUtf8(command.GetName()));
    }
    return names;
}

}  // namespace tarsel::cli
