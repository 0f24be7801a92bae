// The interactive calculator: its texts, and the whole of it driven through a
// pseudo-terminal the way a user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "TemporaryFolder.h"
#include "TerminalSession.h"
#include "cli/Session.h"
#include "cli/TerminalText.h"
#include "document/DocData.h"
#include "document/TarselDoc.h"
#include "objects/Strings.h"
#include "objects/Text.h"

namespace tarsel::cli {
namespace {

// ---- texts

struct StackCase {
    // The texts of the levels, deepest first: {"1", "3"} puts 3 on level 1.
    std::vector<std::string> texts;
    std::string shown;
};

// Labels are right-aligned in a field, and further lines of a level's text are indented to the
// column where its first line starts; an empty text or an empty stack gives a bare "  1:" with no
// trailing blank.
TEST(InteractiveText, StackLabelsLevelsFromTheBottomAndIndentsFurtherLines) {
    const std::vector<StackCase> cases = {
        {{}, "  1:\n"},
        {{"1", "3"}, "  2: 1\n  1: 3\n"},
        {{"<< 1\n2\n>>", "5"}, "  2: << 1\n     2\n     >>\n  1: 5\n"},
        {{"\"a\n\nb\""}, "  1: \"a\n\n     b\"\n"},
        {{""}, "  1:\n"},
    };
    for (const StackCase& c : cases) EXPECT_EQ(FormatStack(c.texts), c.shown);
}

TEST(InteractiveText, WideLabelsKeepFurtherLinesUnderTheFirst) {
    // With 1000 levels the widest label is "1000:", so every label is padded to that width: "
    // 999:", "   2:", and the continuation line gets six blanks.
    std::vector<std::string> texts(1000, "x");
    texts.front() = "a\nb";
    const std::string shown = FormatStack(texts);
    EXPECT_TRUE(shown.starts_with("1000: a\n      b\n 999: x\n")) << shown.substr(0, 40);
    EXPECT_TRUE(shown.ends_with("\n   2: x\n   1: x\n"));
}

// The top of the stack after a line, from texts of levels given deepest first (a null
// text is one that could not be made): what is shown, and whether level 1 is missing.
struct TopCase {
    std::vector<const char*> texts;
    size_t lines;
    std::string shown;
    bool levelOneMissing = false;
};

TEST(InteractiveText, TheTopOfTheStackFillsTheLinesGivenUnderACountOfTheRest) {
    // The count line of left-out levels, in plural and singular, takes one line of those given.
    const std::string more = "; .stack shows them)\n";
    const std::vector<TopCase> cases = {
        {{"1", "2", "3"}, 3, "  3: 1\n  2: 2\n  1: 3\n"},
        {{"1", "2", "3", "4"}, 3, "(2 more levels" + more + "  2: 3\n  1: 4\n"},
        {{"1", "2", "3", "4"}, 2, "(3 more levels" + more + "  1: 4\n"},
        // Lines of a text count, and level 1 is shown even when it alone is longer.
        {{"a", "1\n2\n3", "x"}, 4, "(2 more levels" + more + "  1: x\n"},
        {{"a", "1\n2\n3", "x"}, 5, "  3: a\n  2: 1\n     2\n     3\n  1: x\n"},
        {{"a", "1\n2\n3"}, 2, "(1 more level; .stack shows it)\n  1: 1\n     2\n     3\n"},
        // A level whose text could not be made: level 1 is named apart, any other ends the
        // levels shown.
        {{"a", "b", nullptr}, 5, "  3: a\n  2: b\n", true},
        {{"a", nullptr, "c"}, 5, "(2 more levels" + more + "  1: c\n"},
    };
    // The callback gets a level number, 1 being the top, and c.texts[depth - level] maps it back
    // to the deepest-first list; returning nullopt stands for a text that could not be made.
    for (const TopCase& c : cases) {
        const size_t depth = c.texts.size();
        const StackTop top =
            TopOfStack(depth, c.lines, [&](size_t level) -> std::optional<std::string> {
                const char* text = c.texts[depth - level];
                if (!text) return std::nullopt;
                return FormatLevel(level, depth, text);
            });
        // LeftOutLevelsLine is only called when some levels are left out, so a stack that fits has
        // no count line.
        std::string shown = top.leftOut ? LeftOutLevelsLine(top.leftOut) : "";
        for (const std::string& level : top.levels) shown += level;
        EXPECT_EQ(shown, c.shown) << c.lines << " lines for " << c.texts.back();
        EXPECT_EQ(top.levelOneMissing, c.levelOneMissing) << c.shown;
    }
}

TEST(InteractiveText, ADeepStackAsksOnlyForTheLevelsThatFit) {
    size_t asked = 0;
    // For a stack of a million levels and 21 lines, one line goes to the count and 20 to levels;
    // the callback is asked once more to learn that level 21 does not fit, so leftOut is 1000000 -
    // 20 = 999980.
    const StackTop top = TopOfStack(1000000, 21, [&](size_t level) -> std::optional<std::string> {
        ++asked;
        return FormatLevel(level, 1000000, "x");
    });
    EXPECT_EQ(asked, 21u);  // the 21st is the one that no longer fits
    EXPECT_EQ(top.leftOut, 999980u);
    ASSERT_EQ(top.levels.size(), 20u);
    // Labels are padded to the width of "1000000:", seven digits, so level 20 gets five leading
    // blanks.
    EXPECT_EQ(top.levels.front(), "     20: x\n");
}

// Control characters become caret notation: ESC is ^[, NUL is ^@, CR is ^M, DEL is ^? and 0x1F is
// ^_. Tab passes through, a C1 control becomes U+FFFD, and printable non-ASCII characters are left
// as they are.
TEST(InteractiveText, ControlCharactersCannotReachTheTerminal) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"x\x1b[31my\"", "\"x^[[31my\""},
        {std::string("a\0b", 3), "a^@b"},
        {"\r\x7f\x1f", "^M^?^_"},
        {"tab\there", "tab\there"},
        {"\xC2\x9B"
         "2J",
         "\xEF\xBF\xBD"
         "2J"},  // U+009B, a one-character CSI
        {"\xC2\xA0\xC3\xA9\xE2\x82\xAC", "\xC2\xA0\xC3\xA9\xE2\x82\xAC"},  // nbsp, é, €
    };
    for (const auto& [text, safe] : cases) EXPECT_EQ(TerminalSafe(text), safe) << text;
    // FormatStack applies the same replacement, so the ESC and BEL of a stacked string show as ^[
    // and ^G.
    EXPECT_EQ(FormatStack({"\"\x1b]0;t\x07\""}), "  1: \"^[]0;t^G\"\n");
}

// A dot command is recognised only in lower case, alone on the line and with blanks and tabs
// trimmed; anything else runs as typed, blanks included, and an empty line runs dup.
TEST(InteractiveText, EntriesAskForAnEntryLineOrAMoveInTheHistory) {
    using Kind = Entry::Kind;
    const std::vector<std::tuple<std::string, Kind, std::string>> cases = {
        {"", Kind::Run, "dup"},
        {" ", Kind::Run, " "},
        {"1 2 +", Kind::Run, "1 2 +"},
        {".undo", Kind::Undo, ""},
        {"  .undo\t ", Kind::Undo, ""},
        {".redo", Kind::Redo, ""},
        {"\t.redo ", Kind::Redo, ""},
        {".UNDO", Kind::Run, ".UNDO"},
        {".undo 1", Kind::Run, ".undo 1"},
        {"undo", Kind::Run, "undo"},
        {". redo", Kind::Run, ". redo"},
        {" .new", Kind::New, ""},
        {".new 1", Kind::Run, ".new 1"},
        {" .stack ", Kind::WholeStack, ""},
        {".stack 1", Kind::Run, ".stack 1"},
    };
    for (const auto& [line, kind, text] : cases) {
        const Entry entry = ClassifyEntry(line);
        EXPECT_EQ(entry.kind, kind) << '"' << line << '"';
        // The text is only compared for lines that run; the other kinds carry none.
        if (kind == Kind::Run) {
            EXPECT_EQ(entry.text, text) << '"' << line << '"';
        }
    }
}

// Matching ignores case, and matches come back in byte order. The replacement is their longest
// common start, compared without case but written in the spelling of the first match: "mIx"
// matches "Mixed" and "mixer" and becomes "Mixe". No match gives an empty replacement.
TEST(InteractiveText, CompletionIgnoresTheCaseOfTheTypedPrefix) {
    const std::vector<std::string> names = {"swap",   "dup",   "dupn",  "dup2", "drop", "->str",
                                            "->list", "Mixed", "mixer", "<=",   "<"};
    struct Case {
        std::string prefix;
        std::string replacement;
        std::vector<std::string> matches;
    };
    const std::vector<Case> cases = {
        {"sw", "swap", {"swap"}},
        {"SW", "swap", {"swap"}},
        {"Du", "dup", {"dup", "dup2", "dupn"}},
        {"dup2", "dup2", {"dup2"}},
        {"d", "d", {"drop", "dup", "dup2", "dupn"}},
        {"->", "->", {"->list", "->str"}},
        {"->S", "->str", {"->str"}},
        {"mIx", "Mixe", {"Mixed", "mixer"}},
        {"<", "<", {"<", "<="}},
        {"x", "", {}},
        {"swapx", "", {}},
    };
    for (const Case& c : cases) {
        const Completion completion = CompleteCommandName(c.prefix, names);
        EXPECT_EQ(completion.matches, c.matches) << c.prefix;
        EXPECT_EQ(completion.replacement, c.replacement) << c.prefix;
    }
    // An empty prefix matches every name.
    EXPECT_EQ(CompleteCommandName("", names).matches.size(), names.size());
}

TEST(InteractiveText, CompletionNeverSplitsACharacter) {
    // The two names share the bytes C3 A9 74 C3, but the last of these opens a two-byte character,
    // so the common start stops at the three bytes of "ét".
    const std::vector<std::string> names = {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA0"};  // été, età
    EXPECT_EQ(CompleteCommandName("\xC3\xA9", names).replacement, "\xC3\xA9t");
}

// Each command in the table is checked both ways: it is listed exactly when IsAvailable is true.
TEST(InteractiveText, OnlyAvailableCommandsAreCompleted) {
    CDocData doc;
    const std::vector<std::string> names = AvailableCommandNames(doc.Commands());
    EXPECT_NE(std::ranges::find(names, "dup"), names.end());
    EXPECT_NE(std::ranges::find(names, "+"), names.end());
    for (size_t i = 0; i < doc.Commands().Count(); ++i) {
        const CCommandBase& command = doc.Commands().At(i);
        const bool listed = std::ranges::find(names, ToUtf8(command.GetName())) != names.end();
        EXPECT_EQ(listed, command.IsAvailable()) << ToUtf8(command.GetName());
    }
}

// The preselected index counts from 0 and gets the "*" mark. -1, or 5 for a single item, marks
// nothing. Numbers are right-aligned to the widest one, so 100 items give "   1)" and "*100)".
TEST(InteractiveText, ChoicesAreNumberedFromOneWithThePreselectedOneMarked) {
    const std::vector<std::tuple<std::vector<std::string>, int, std::string>> cases = {
        {{"one", "two"}, 0, "* 1) one\n  2) two\n"},
        {{"one", "two"}, -1, "  1) one\n  2) two\n"},
        {{"<< 1\n2 >>", "x"}, 1, "  1) << 1\n     2 >>\n* 2) x\n"},
        {{"\x1b[2J"}, 5, "  1) ^[[2J\n"},
        {{}, -1, ""},
    };
    for (const auto& [items, preselected, shown] : cases)
        EXPECT_EQ(FormatChoices(items, preselected), shown) << shown;
    const std::string hundred = FormatChoices(std::vector<std::string>(100, "x"), 99);
    EXPECT_TRUE(hundred.starts_with("   1) x\n")) << hundred.substr(0, 20);
    EXPECT_TRUE(hundred.ends_with("\n*100) x\n"));
}

// Answers count from 1 and come back as a 0-based index, with surrounding blanks trimmed and
// leading zeros accepted ("02" is index 1). An empty answer takes the preselected item, or cancels
// when there is none. A sign, trailing text, two numbers, a number too large or one outside 1 to
// count asks again; with no items every answer cancels.
TEST(InteractiveText, ChoiceAnswersAreANumberOrEnter) {
    using Kind = ChoiceAnswer::Kind;
    const std::vector<std::tuple<std::string, int, int, Kind, int>> cases = {
        // answer, count, preselected, what it means, index
        {"2", 3, -1, Kind::Chosen, 1},  {" 3\t", 3, 0, Kind::Chosen, 2},
        {"02", 3, -1, Kind::Chosen, 1}, {"", 3, 1, Kind::Chosen, 1},
        {"", 3, -1, Kind::Cancel, -1},  {"  ", 3, -1, Kind::Cancel, -1},
        {"0", 3, 1, Kind::Again, -1},   {"4", 3, 1, Kind::Again, -1},
        {"-1", 3, 1, Kind::Again, -1},  {"+1", 3, 1, Kind::Again, -1},
        {"1x", 3, 1, Kind::Again, -1},  {"one", 3, 1, Kind::Again, -1},
        {"1 2", 3, 1, Kind::Again, -1}, {"99999999999", 3, 1, Kind::Again, -1},
        {"", 0, -1, Kind::Cancel, -1},  {"1", 0, -1, Kind::Cancel, -1},
    };
    for (const auto& [answer, count, preselected, kind, index] : cases) {
        const ChoiceAnswer meaning = ReadChoiceAnswer(answer, count, preselected);
        EXPECT_EQ(meaning.kind, kind) << '"' << answer << '"';
        if (kind == Kind::Chosen) {
            EXPECT_EQ(meaning.index, index) << '"' << answer << '"';
        }
    }
}

// The caret counts UTF-16 units from 1 and comes back as a UTF-8 byte offset: caret 3 in é€x is
// after €, 2 + 3 = 5 bytes. Zero, negative and past-the-end carets go to the end, and a caret
// inside a surrogate pair moves past the pair, giving 1 + 4 = 5.
TEST(InteractiveText, TheCaretStandsBetweenWholeCharacters) {
    const std::u16string mixed = u"\u00E9\u20ACx";  // é€x: 2, 3 and 1 bytes
    const std::u16string astral = u"a\U0001F600b";  // a, a surrogate pair, b
    const std::vector<std::tuple<std::u16string, int, size_t>> cases = {
        {u"abc", 0, 3}, {u"abc", 1, 0},  {u"abc", 2, 1}, {u"abc", 4, 3},
        {u"abc", 9, 3}, {u"abc", -2, 3}, {u"", 1, 0},    {mixed, 2, 2},
        {mixed, 3, 5},  {astral, 2, 1},  {astral, 3, 5}, {astral, 4, 5},
    };
    for (const auto& [text, caret, offset] : cases)
        EXPECT_EQ(CaretOffset(text, caret), offset) << ToUtf8(text) << ' ' << caret;
}

// ---- the calculator on a pseudo-terminal

using testing::kBannerEnd;
using testing::TerminalSession;

TEST(InteractiveTerminal, LinesShowTheLabelledStackAndTheStatusLine) {
    TerminalSession terminal;
    // Each session first waits for the end of the startup banner, so that output compared later
    // begins with the first prompt's echo.
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // Enter answers what the terminal shows up to the next prompt: the echoed keys, the stack,
    // then any error line. A failing line leaves its operands, so 3 and 3 are still there after
    // the division by zero.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"1 2 +\r", "1 2 +\n  1: 3\n> "},
        {"\r", "\n  2: 3\n  1: 3\n> "},  // an empty line duplicates level 1
        {"1 0 /\r", "1 0 /\n  2: 3\n  1: 3\n/ error:  Division by zero.\n> "},
        {"drop drop\r", "drop drop\n  1:\n> "},
        {"drop\r", "drop\n  1:\nDROP error:  Too few arguments\n> "},
    };
    for (const auto& [keys, shown] : steps) EXPECT_EQ(terminal.Enter(keys), shown) << keys;
    // Ctrl+V, Ctrl+J types a line feed, which readline echoes as "^J".
    EXPECT_TRUE(terminal.Enter("\"a\x16\nb\"\r").ends_with("\"\n  1: \"a\n     b\"\n> "));
}

TEST(InteractiveTerminal, UndoAndRedoByLineAndByKey) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"5\r", "5\n  1: 5\n> "},
        {".undo\r", ".undo\n  1:\n> "},
        {".undo\r", ".undo\n  1:\nNothing to undo\n> "},
        {" .redo \r", " .redo \n  1: 5\n> "},
        {".redo\r", ".redo\n  1: 5\nNothing to redo\n> "},
    };
    for (const auto& [keys, shown] : lines) EXPECT_EQ(terminal.Enter(keys), shown) << keys;

    // Alt+U and Alt+R act at once and keep what has been typed so far.
    terminal.Type("7 8\x1bu");
    const auto undone = terminal.Upto("\n> 7 8");
    ASSERT_TRUE(undone);
    EXPECT_TRUE(undone->ends_with("\r> .undo\n  1:\n> 7 8")) << *undone;
    terminal.Type("\x1br");
    const auto redone = terminal.Upto("\n> 7 8");
    ASSERT_TRUE(redone);
    EXPECT_TRUE(redone->ends_with("\r> .redo\n  1: 5\n> 7 8")) << *redone;
    // The kept "7 8" then runs on the redone stack, leaving 5, 7 and 8.
    EXPECT_EQ(terminal.Enter("\r"), "\n  3: 5\n  2: 7\n  1: 8\n> ");
}

TEST(InteractiveTerminal, TabCompletesCommandNamesInTheirOwnSpelling) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // SW completes to the command's own lower-case spelling, and swap turns 3 4 into 4 3.
    EXPECT_TRUE(terminal.Enter("3 4 SW\t\r").ends_with("\n  2: 4\n  1: 3\n> "));
    // Several matches: their common start, then the next key chooses; "1 dupn" here.
    EXPECT_TRUE(terminal.Enter("1 DU\tn\r").ends_with("\n  3: 4\n  2: 3\n  1: 3\n> "));
}

TEST(InteractiveTerminal, CtrlCWhileTypingDiscardsOnlyTheTypedLine) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    terminal.Type("1 2 +");
    ASSERT_TRUE(terminal.Upto("1 2 +"));
    terminal.Type("\x03");
    // Readline shows ^C and a fresh prompt, and nothing of the typed line runs.
    EXPECT_EQ(terminal.Upto("\n> "), "^C\n> ");
    // The Ctrl+C stops nothing later on.
    EXPECT_EQ(terminal.Enter("5 1 +\r"), "5 1 +\n  1: 6\n> ");
}

TEST(InteractiveTerminal, CtrlCStopsTheRunningLine) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // x30 runs x1 2^29 times: minutes, unless it is stopped.
    std::string programs = "<< 1 drop >> 'x1' sto";
    // Each xi calls x(i-1) twice, so x30 reaches x1 2^29 times.
    for (int i = 2; i <= 30; ++i) {
        const std::string previous = "x" + std::to_string(i - 1);
        programs += " << " + previous + " " + previous + " >> 'x" + std::to_string(i) + "' sto";
    }
    terminal.Enter(programs + "\r");
    terminal.Type("7 x30\r");
    // The echoed line with its newline shows that it was submitted before the Ctrl+C is sent.
    ASSERT_TRUE(terminal.Upto("7 x30\n"));
    terminal.Type("\x03");
    // The stack as before the line; the error's name is that of what was running.
    const std::string stopped = terminal.Upto("\n> ").value_or("");
    // The stack was empty before the line, so the 7 it pushed is gone again and the last "  1:" is
    // followed by the error line.
    const size_t stack = stopped.rfind("\n  1:\n");
    ASSERT_NE(stack, std::string::npos) << stopped;
    EXPECT_TRUE(
        stopped.substr(stack).ends_with(" error:  Calculation stopped at user's request.\n> "))
        << stopped;
    // Skipping past the empty level's label, the next newline must be the one just before the
    // final "\n> ", so exactly one status line follows the stack.
    EXPECT_EQ(stopped.find('\n', stack + 7), stopped.size() - 3) << stopped;  // one status line
    EXPECT_EQ(terminal.Enter("5 1 +\r"), "5 1 +\n  1: 6\n> ");
}

// A resize or a Ctrl+Z (which cannot stop a calculator that is its terminal's whole
// session) while a line is typed shows the line again at once, without waiting for a key.
TEST(InteractiveTerminal, TerminalSignalsRedrawTheTypedLine) {
    const std::vector<std::pair<const char*, void (*)(TerminalSession&)>> signals = {
        {"resize", [](TerminalSession& terminal) { terminal.Resize(24, 30); }},
        {"Ctrl+Z", [](TerminalSession& terminal) { terminal.Type("\x1a"); }},
    };
    // Wider than the terminal, so that readline scrolls it sideways to the cursor.
    std::string line;
    // The numbers 1 to 31 with blanks take 83 characters, wider than the terminal before and after
    // the resize.
    for (int i = 1; i <= 31; ++i) line += std::to_string(i) + ' ';
    line.pop_back();
    for (const auto& [name, send] : signals) {
        SCOPED_TRACE(name);
        TerminalSession terminal;
        ASSERT_TRUE(terminal.Upto(kBannerEnd));
        terminal.Type(line);
        // Waiting for "30 31" both before and after the signal shows that the redraw came with no
        // key typed; Enter then leaves 31 on level 1.
        ASSERT_TRUE(terminal.Upto("30 31"));
        send(terminal);
        EXPECT_TRUE(terminal.Upto("30 31"));
        EXPECT_TRUE(terminal.Enter("\r").ends_with("\n  1: 31\n> "));
    }
}

// Ten seconds unless Ctrl+C stops it: the wait for the error line gives up well before.
TEST(InteractiveTerminal, CtrlCStopsAWait) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // The 3 is pushed by the same line, so after the stop the stack is back to empty and the error
    // is named after WAIT.
    terminal.Type("3 10 wait\r");
    ASSERT_TRUE(terminal.Upto("3 10 wait\n"));
    terminal.Type("\x03");
    const std::string stopped = terminal.Upto("\n> ").value_or("");
    EXPECT_TRUE(
        stopped.ends_with("\n  1:\nWAIT error:  Calculation stopped at user's request.\n> "))
        << stopped;
    EXPECT_EQ(terminal.Enter("5 1 +\r"), "5 1 +\n  1: 6\n> ");
}

// The bell stands in for the speaker; an inaudible note rings nothing.
TEST(InteractiveTerminal, AudibleNotesRingTheBell) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // Neither 10 nor 30000 is rung, and no BEL is written; 440 writes a BEL just before the stack.
    EXPECT_EQ(terminal.Enter("10 0 beep 30000 0 beep 1\r"), "10 0 beep 30000 0 beep 1\n  1: 1\n> ");
    EXPECT_EQ(terminal.Enter("440 0.01 beep 2\r"), "440 0.01 beep 2\n\a  2: 1\n  1: 2\n> ");
}

TEST(InteractiveTerminal, LongLinesOfAnyCharacters) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    std::string text;
    // 1500 repetitions of é and € make 7500 bytes and 3000 characters, all of which must come back
    // on level 2.
    for (int i = 0; i < 1500; ++i) text += "\xC3\xA9\xE2\x82\xAC";  // é€
    const std::string string = "\"" + text + "\"";
    EXPECT_TRUE(terminal.Enter(string + " 1\r").ends_with("\n  2: " + string + "\n  1: 1\n> "));
    // Bytes that are not UTF-8 do no harm either.
    EXPECT_TRUE(terminal.Enter("\"\xFF\xC3\" 2\r").ends_with("\n  1: 2\n> "));
}

// A stack deeper than the terminal: the levels that fit, whatever the depth, and all of
// them on request.
TEST(InteractiveTerminal, ADeepStackShowsWhatFitsTheTerminalAndStackShowsTheRest) {
    TerminalSession terminal;  // 24 lines: 21 for the stack
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // With 1000 levels and 21 stack lines, the count takes one line and levels 20 to 1 the rest,
    // so 980 are left out. The 22 newlines are the echo, the count and the 20 levels.
    const std::string deep = terminal.Enter("1 1000 for k k next\r");
    EXPECT_TRUE(deep.starts_with(
        "1 1000 for k k next\n(980 more levels; .stack shows them)\n  20: 981\n  19: 982\n"))
        << deep;
    EXPECT_TRUE(deep.ends_with("\n   1: 1000\n> ")) << deep;
    EXPECT_EQ(std::ranges::count(deep, '\n'), 22);

    // After resizing to 10 lines, seven lines are left for the stack: the count and six levels.
    // The drop leaves 999, so 993 are left out and labels narrow to three digits.
    terminal.Resize(10, 80);  // readline draws the prompt again
    const std::string dropped = terminal.Enter("drop\r");
    EXPECT_TRUE(
        dropped.ends_with("drop\n(993 more levels; .stack shows them)\n"
                          "  6: 994\n  5: 995\n  4: 996\n  3: 997\n  2: 998\n"
                          "  1: 999\n> "))
        << dropped;

    // .stack shows all 999 levels with no count line: 999 newlines plus the echo's.
    const std::string all = terminal.Enter(".stack\r");
    EXPECT_TRUE(all.starts_with(".stack\n999: 1\n998: 2\n")) << all.substr(0, 40);
    EXPECT_TRUE(all.ends_with("\n  1: 999\n> "));
    EXPECT_EQ(std::ranges::count(all, '\n'), 1000);
    // A failing line shows the same top of the stack, followed by the error line.
    EXPECT_EQ(terminal.Enter("1 0 /\r"),
              "1 0 /\n(993 more levels; .stack shows them)\n"
              "  6: 994\n  5: 995\n  4: 996\n  3: 997\n  2: 998\n  1: 999\n"
              "/ error:  Division by zero.\n> ");
}

// A level whose text does not fit in memory (a list of two million handles to one
// 50-character string, 100 MB of text) is named instead of ending the calculator.
TEST(InteractiveTerminal, ALevelTooLargeToShowIsNamedAndTheSessionGoesOn) {
#if defined(TARSEL_ADDRESS_SANITIZER)
    GTEST_SKIP() << "sanitizers reserve address space of their own; no limit is set";
#endif
    Options options;
    // 64 MiB: enough for two million handles to one string, but not for the text of the list,
    // which would hold two million copies of a 52-character string.
    options.memoryLimit = std::uint64_t{64} << 20;
    TerminalSession terminal(options);
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    const std::string line =
        "1 \"" + std::string(50, 'x') + "\" 1 2000000 start dup next 2000001 ->list\r";
    EXPECT_TRUE(terminal.Enter(line).ends_with(
        "\n  2: 1\nOut of memory at level 1 of the stack: it is missing.\n> "));
    // The list can still be dropped and the calculator goes on with level 2 unchanged.
    EXPECT_EQ(terminal.Enter("drop 5\r"), "drop 5\n  2: 1\n  1: 5\n> ");
}

TEST(InteractiveTerminal, OffAndCtrlDEndTheCalculator) {
    // Both off inside a line and Ctrl+D at an empty prompt end the process with status 0.
    for (const std::string keys : {"1 off 2\r", "\x04"}) {
        TerminalSession terminal;
        ASSERT_TRUE(terminal.Upto(kBannerEnd));
        terminal.Type(keys);
        EXPECT_EQ(terminal.ExitStatus(), 0) << keys;
    }
}

TEST(InteractiveTerminal, MessagesWaitForEnterAndShowControlCharactersSafely) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    // 27 chr makes the character that shows as ^[; msgbox takes the joined string, and the 8 runs
    // only after Enter closes the message.
    terminal.Type("7 \"Hi\" 27 chr + \"[2J\" + msgbox 8\r");
    EXPECT_EQ(terminal.Upto("(Enter) "),
              "7 \"Hi\" 27 chr + \"[2J\" + msgbox 8\n-- Program Message --\nHi^[[2J\n(Enter) ");
    EXPECT_EQ(terminal.Enter("\r"), "\n  2: 7\n  1: 8\n> ");
}

TEST(InteractiveTerminal, InputEditsTheTextFromTheCaretAndCancelKeepsIt) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    struct Case {
        std::string line, keys, result;
    };
    // {"abc" 2} puts the caret before b, so X gives "aXbc". Ctrl+C answers the opening text. Two
    // DELs delete back from the end, the Ctrl+D on a non-empty line does not end the dialog, and
    // Enter takes "a".
    const std::vector<Case> cases = {
        {R"("Name?" "abc" input)", "xyz\r", R"("abcxyz")"},
        {R"("Name?" { "abc" 2 } input)", "X\r", R"("aXbc")"},
        {R"("Name?" { "abc" 2 } input)", "X\x03", R"("abc")"},
        {R"("Name?" "abc" input)", "\x7f\x7f\x04\r", R"("a")"},
        // Alt+U undoes nothing in the middle of the running line.
        {R"("Name?" "abc" input)", "\x1bu\r", R"("abc")"},
    };
    for (const Case& c : cases) {
        terminal.Type("clear 5 " + c.line + "\r");
        // Typing starts only once the dialog's header, prompt and opening text are shown.
        ASSERT_TRUE(terminal.Upto("-- Program Input --\nName?\nText: abc")) << c.line;
        EXPECT_TRUE(terminal.Enter(c.keys).ends_with("\n  2: 5\n  1: " + c.result + "\n> "))
            << c.line << " + " << c.keys;
    }
}

TEST(InteractiveTerminal, ChooseTakesANumberOrThePreselectedOne) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    const std::string pick = R"(clear "Pick" { { "one" 1 } { "two" 2 } } )";
    struct Case {
        std::string first, keys, stack;
    };
    // The first value is the preselected position, counting from 1. With 0 nothing is marked and
    // Enter cancels, leaving 0; Ctrl+C and Ctrl+D cancel too. A choice leaves the pair's second
    // element, then 1.
    const std::vector<Case> cases = {
        {"1", "2\r", "  2: 2\n  1: 1\n"}, {"2", "\r", "  2: 2\n  1: 1\n"},
        {"0", "1\r", "  2: 1\n  1: 1\n"}, {"0", "\r", "  1: 0\n"},
        {"1", "\x03", "  1: 0\n"},        {"1", "\x04", "  1: 0\n"},
    };
    for (const Case& c : cases) {
        terminal.Type(pick + c.first + " choose\r");
        ASSERT_TRUE(terminal.Upto("-- Program Choice --\nPick\n")) << c.first;
        // The mark and the Enter hint follow from the position: "*" on the preselected line, and
        // "cancel" when nothing is preselected.
        const std::string mark1 = c.first == "1" ? "*" : " ";
        const std::string mark2 = c.first == "2" ? "*" : " ";
        const std::string enter = c.first == "0" ? "cancel" : c.first;
        EXPECT_EQ(terminal.Upto("): "),
                  mark1 + " 1) one\n" + mark2 + " 2) two\nNumber 1-2 (Enter: " + enter + "): ");
        EXPECT_TRUE(terminal.Enter(c.keys).ends_with("\n" + c.stack + "> ")) << c.first << c.keys;
    }

    // A number outside the list asks again.
    terminal.Type(pick + "1 choose\r");
    ASSERT_TRUE(terminal.Upto("(Enter: 1): "));
    terminal.Type("3\r");
    // The answer 3 is outside two items, so a hint is shown and the same question is asked again.
    EXPECT_EQ(terminal.Upto("(Enter: 1): "),
              "3\nType a number from 1 to 2, or press Ctrl+C to cancel.\nNumber 1-2 (Enter: 1): ");
    EXPECT_TRUE(terminal.Enter("2\r").ends_with("\n  2: 2\n  1: 1\n> "));
}

TEST(InteractiveTerminal, CtrlCInADialogCancelsOnlyTheDialog) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.Upto(kBannerEnd));
    terminal.Type(R"(<< "first" msgbox "P" { 1 2 } 1 choose "second" msgbox 5 >> eval)"
                  "\r");
    // Ctrl+C on a message only closes it; the program goes on to choose, where Ctrl+C answers 0,
    // and then to the second message, so the stack ends with 0 and 5.
    ASSERT_TRUE(terminal.Upto("first\n(Enter) "));
    terminal.Type("\x03");
    ASSERT_TRUE(terminal.Upto("(Enter: 1): "));
    terminal.Type("\x03");
    ASSERT_TRUE(terminal.Upto("second\n(Enter) "));
    EXPECT_EQ(terminal.Enter("\r"), "\n  2: 0\n  1: 5\n> ");
}

TEST(InteractiveTerminal, OpenedDocumentIsShownAndAFailedSaveAsksForAnotherFile) {
    const testing::TemporaryFolder folder;
    Options first;
    first.savePath = (folder / "first.TRS").string();
    {
        TerminalSession terminal(first);
        ASSERT_TRUE(terminal.Upto(kBannerEnd));
        terminal.Enter("1 2\r");
        // Ctrl+D at the prompt ends the session, which saves the stack 1 2 to savePath.
        terminal.Type("\x04");
        EXPECT_EQ(terminal.ExitStatus(), 0);
    }
    Options second;
    second.openPath = first.savePath;
    // The folder of this save path does not exist, so saving at the end fails.
    second.savePath = (folder / "no/such/folder/x.TRS").string();
    TerminalSession terminal(second);
    // The opened stack is shown before the first prompt.
    ASSERT_TRUE(terminal.Upto("--help for more\n"));
    // The opened document's stack is shown between the banner and the first prompt.
    EXPECT_EQ(terminal.Upto("\n> ").value_or(""), "  2: 1\n  1: 2\n> ");
    terminal.Enter("+\r");
    terminal.Type("\x04");
    EXPECT_TRUE(terminal.Upto("x.TRS: Failed to save document.\n"));
    terminal.Upto("Save to another file (Enter to discard): ");
    // The second path is typed where the calculator asks; the session still ends with status 0,
    // and the document it saved holds the 3 from 1 2 +.
    terminal.Type((folder / "other.TRS").string() + "\r");
    EXPECT_EQ(terminal.ExitStatus(), 0);

    CTarselDoc document;
    // Open returns false when it succeeds, as Save does in this file.
    EXPECT_FALSE(document.Open(folder / "other.TRS"));
    ASSERT_EQ(document.Data().Depth(), 1u);
    EXPECT_EQ(document.Data().Level(1)->ToText(TextForm::Plain), u"3");
}

TEST(InteractiveTerminal, AnUnreadableDocumentEndsTheCalculatorBeforeItStarts) {
    Options options;
    options.openPath = "/nonexistent/x.TRS";
    TerminalSession terminal(options);
    // A document that cannot be opened ends the program with status 2 before any prompt, and the
    // message names the program and the path.
    EXPECT_TRUE(terminal.Upto("tarsel-cli: /nonexistent/x.TRS: Failed to open document.\n"));
    EXPECT_EQ(terminal.ExitStatus(), 2);
}

TEST(BatchRun, TextsShownOnATerminalCannotDriveIt) {
    const testing::TemporaryFolder folder;
    {
        CTarselDoc document;
        // The saved string begins with ESC and ends with BEL.
        document.Data().Push(Make<CCharString>(u"\x1B]0;owned\x07"));
        ASSERT_FALSE(document.Save(folder / "escape.TRS"));
    }
    Options options;
    options.plain = true;
    options.openPath = (folder / "escape.TRS").string();
    const std::vector<std::string> lines = {"dup msgbox"};
    // The flags passed to RunBatch say whether the output and error streams are terminals. msgbox
    // writes the string to errors, and the stack goes to out in plain form; only when they are
    // terminals do its control characters become ^[ and ^G.
    for (const bool terminal : {false, true}) {
        std::ostringstream out, errors;
        EXPECT_EQ(RunBatch(options, lines, out, errors, {terminal, terminal}), 0);
        const std::string expected = terminal ? "^[]0;owned^G" : "\x1B]0;owned\x07";
        EXPECT_EQ(errors.str(), expected + "\n");
        EXPECT_EQ(out.str(), "\"" + expected + "\"\n");
    }
}

}  // namespace
}  // namespace tarsel::cli
