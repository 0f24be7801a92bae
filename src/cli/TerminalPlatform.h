// What the calculation core asks of the outside world, answered on the terminal.
#pragma once

#include "cli/Session.h"
#include "cli/TerminalEditor.h"

namespace tarsel::cli {

// The dialogs of running programs are asked on the terminal through the editor, which
// is idle while a line runs: each shows its heading and texts, then reads the answer.
// Ctrl+C in a dialog cancels that dialog only; the program goes on with the answer of a
// cancel. `off` asks the interactive loop to end after the running line.
class TerminalPlatform : public CliPlatform {
public:
    TerminalPlatform(LineEditor& editor, const LocaleCharacters& locale,
                     std::optional<DateOrder> dateOrder)
        : CliPlatform(locale, dateOrder), editor_(editor) {}

    void MessageBox(const Text& text) override;
    std::optional<Text> Input(const Text& prompt, const Text& defaultText, int caret) override;
    std::optional<int> Choose(const Text& prompt, const std::vector<Text>& items,
                              int preselected) override;

private:
    // The dialog's heading, then `text` (shown safely) on the lines under it.
    void ShowDialog(const char* heading, const Text& text);

    LineEditor& editor_;
};

}  // namespace tarsel::cli
