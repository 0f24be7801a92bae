/*
 * Answers a running program's three dialogs on the terminal. Each one prints a heading block
 * through ShowDialog and then reads a single answer line with the editor's ReadAnswer. Input
 * converts between Text and UTF-8 and turns the caret into a byte offset. Choose prints the
 * numbered items and loops on ReadChoiceAnswer until the answer names an item or a cancel. A
 * missing answer from ReadAnswer becomes an empty optional in both Input and Choose.
 */
#include "cli/TerminalPlatform.h"

#include "cli/TerminalText.h"

namespace tarsel::cli {
namespace {

// Example: count 3 with preselected 1 gives "Number 1-3 (Enter: 2): ", and preselected -1 gives
// "Number 1-3 (Enter: cancel): ". With count 0, ReadChoiceAnswer cancels whatever is typed.
std::string ChoicePrompt(int count, int preselected) {
    if (count == 0) return "Nothing to choose (Enter): ";
    const std::string range = "Number 1-" + std::to_string(count);
    if (preselected < 0) return range + " (Enter: cancel): ";
    return range + " (Enter: " + std::to_string(preselected + 1) + "): ";
}

}  // namespace

void TerminalPlatform::ShowDialog(const char* heading, const Text& text) {
    std::string shown = std::string("-- ") + heading + " --\n";
    // The text passes through TerminalSafe, so control bytes in a program's text reach the
    // terminal in caret notation. An empty text adds no line under the heading.
    if (!text.empty()) shown += TerminalSafe(ToUtf8(text)) + '\n';
    editor_.Print(shown);
}

// Enter, Ctrl+C and Ctrl+D all close the message alike: it has no answer to give.
void TerminalPlatform::MessageBox(const Text& text) {
    ShowDialog("Program Message", text);
    editor_.ReadAnswer("(Enter) ", {}, 0);
}

std::optional<Text> TerminalPlatform::Input(const Text& prompt, const Text& defaultText,
                                            int caret) {
    ShowDialog("Program Input", prompt);
    const std::optional<std::string> answer =
        editor_.ReadAnswer("Text: ", ToUtf8(defaultText), CaretOffset(defaultText, caret));
    if (!answer) return std::nullopt;
    return FromUtf8(*answer);
}

// A typed answer that names no choice asks again, until the user gives a number, Enter
// or a cancel.
std::optional<int> TerminalPlatform::Choose(const Text& prompt, const std::vector<Text>& items,
                                            int preselected) {
    ShowDialog("Program Choice", prompt);
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const Text& item : items) texts.push_back(ToUtf8(item));
    editor_.Print(FormatChoices(texts, preselected));
    const int count = static_cast<int>(items.size());
    const std::string question = ChoicePrompt(count, preselected);
    for (;;) {
        const std::optional<std::string> answer = editor_.ReadAnswer(question, {}, 0);
        if (!answer) return std::nullopt;
        const ChoiceAnswer choice = ReadChoiceAnswer(*answer, count, preselected);
        if (choice.kind == ChoiceAnswer::Kind::Chosen) return choice.index;
        if (choice.kind == ChoiceAnswer::Kind::Cancel) return std::nullopt;
        // Only an Again answer reaches this line; it prints the hint and asks the same question
        // once more.
        editor_.Print("Type a number from 1 to " + std::to_string(count) +
                      ", or press Ctrl+C to cancel.\n");
    }
}

}  // namespace tarsel::cli
