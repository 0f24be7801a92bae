// What the calculation core asks of the outside world, answered on the terminal.
#pragma once

#include "cli/TerminalEditor.h"
#include "platform/Platform.h"

namespace tarsel::cli {

// Messages of running programs are written to the terminal; `off` asks the interactive
// loop to end after the running line. Input and Choose still answer the defaults of
// Platform; dialogs on the terminal can prompt through the editor, which is idle while
// a line runs.
class TerminalPlatform : public Platform {
public:
    TerminalPlatform(LineEditor& editor, const LocaleCharacters& locale)
        : editor_(editor), locale_(locale) {}

    LocaleCharacters GetLocaleCharacters() override { return locale_; }
    void MessageBox(const Text& text) override;
    void RequestClose() override { closeRequested_ = true; }
    bool CloseRequested() const { return closeRequested_; }

private:
    LineEditor& editor_;
    LocaleCharacters locale_;
    bool closeRequested_ = false;
};

}  // namespace tarsel::cli
