// What the calculation core asks of the outside world, answered on the terminal.
#pragma once

#include "cli/Session.h"
#include "cli/TerminalEditor.h"

namespace tarsel::cli {

// Messages of running programs are written to the terminal; `off` asks the interactive
// loop to end after the running line. Input and Choose still answer the defaults of
// Platform; dialogs on the terminal can prompt through the editor, which is idle while
// a line runs.
class TerminalPlatform : public CliPlatform {
public:
    TerminalPlatform(LineEditor& editor, const LocaleCharacters& locale)
        : CliPlatform(locale), editor_(editor) {}

    void MessageBox(const Text& text) override;

private:
    LineEditor& editor_;
};

}  // namespace tarsel::cli
