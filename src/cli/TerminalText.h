// The texts of the interactive terminal calculator that do not need a terminal: the
// labelled stack, what an entered line asks for, and the completion of command names.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CommandTable.h"

namespace tarsel::cli {

// Makes `text` (UTF-8) safe to write to a terminal: control characters other than line
// feed and tab are shown in caret notation ("^[" for escape, "^?" for delete), C1
// controls as U+FFFD, so an object's text can never drive the terminal.
std::string TerminalSafe(std::string_view text);

// The stack as the terminal shows it, `texts` deepest first: one "%3d: text" line per
// level with level 1 last (the labels all get wider from level 1000 on); the further
// lines of a text that spans several are indented under its first. An empty stack still
// shows the label of level 1. Every line ends with a line feed.
std::string FormatStack(const std::vector<std::string>& texts);
// One level of that: the lines of `text` labelled as level `level` of `depth` levels.
std::string FormatLevel(size_t level, size_t depth, std::string_view text);

// The top of a stack of `depth` levels, as the terminal shows it after each line, so that
// a deep stack takes no longer to show than a shallow one: the levels from level 1 up whose
// lines fit in `lines` lines (a line that the terminal wraps counts once), under a line
// that counts the levels left out. Level 1 is shown even when it alone is longer.
// `labelled(level)` gives the labelled text of a level (as FormatLevel makes it), or
// nothing when it could not be made: for level 1 `levelOneMissing` then says so and the
// levels above are shown as usual; any other such level is left out with those above it.
struct StackTop {
    std::size_t leftOut = 0;          // the levels above those shown
    std::vector<std::string> levels;  // the labelled texts shown, deepest first
    bool levelOneMissing = false;
};
StackTop TopOfStack(std::size_t depth, std::size_t lines,
                    const std::function<std::optional<std::string>(std::size_t level)>& labelled);
// The line above the levels shown that counts the `count` levels left out.
std::string LeftOutLevelsLine(std::size_t count);

// The choices of a program's choice dialog, numbered from 1 ("  1) text"), the one at
// index `preselected` (from 0) marked with "*"; the further lines of a text that spans
// several are indented under its first, as on the stack.
std::string FormatChoices(const std::vector<std::string>& items, int preselected);

// What an answer typed in a choice dialog of `count` items means: an index (from 0), a
// cancel, or nothing usable, so that the dialog asks again. Enter alone takes the
// preselected item and cancels when there is none; with no items every answer cancels.
struct ChoiceAnswer {
    enum class Kind { Chosen, Cancel, Again };
    Kind kind = Kind::Cancel;
    int index = -1;  // for Kind::Chosen
};

ChoiceAnswer ReadChoiceAnswer(std::string_view answer, int count, int preselected);

// Where the caret of a text dialog stands in the UTF-8 form of `text`, as a byte offset:
// `caret` 0 puts it at the end, n > 0 after n - 1 UTF-16 units (never inside a character
// or past the end).
size_t CaretOffset(std::u16string_view text, int caret);

// What an entered line asks for: the entry line to run, a move in the undo history, a
// new calculator, or the whole stack shown.
struct Entry {
    enum class Kind { Run, Undo, Redo, New, WholeStack };
    Kind kind = Kind::Run;
    std::string text;  // the entry line to run, for Kind::Run
};

// An empty line runs "dup" (as Enter on the window's empty entry line does); ".undo"
// and ".redo", alone apart from blanks, move in the history, ".new" asks for a new
// calculator, ".stack" for every level of the stack; anything else runs as is.
Entry ClassifyEntry(std::string_view line);

// Completion of a command name the user has begun: the names that start with `prefix`,
// ignoring the case of A..Z as command names do, in the names' own spelling, and the
// text to put in place of the prefix (their longest common start, spelled as the first).
struct Completion {
    std::string replacement;
    std::vector<std::string> matches;
};

Completion CompleteCommandName(std::string_view prefix, std::span<const std::string> names);

// The names (UTF-8) of the commands of `commands` that this build can run.
std::vector<std::string> AvailableCommandNames(const CCommandList& commands);

}  // namespace tarsel::cli
