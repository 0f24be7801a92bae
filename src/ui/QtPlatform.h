// What the calculator asks of the window, answered on the calculation thread: the user's
// locale through QLocale, stops from the window, sound, and program dialogs shown on the
// window's thread while the calculation waits for their answer.
#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "platform/Platform.h"
#include "ui/ProgramDialogHost.h"
#include "ui/StopSignal.h"

namespace tarsel::ui {

// Number characters of the user's locale, each only where the locale gives one character.
LocaleCharacters SystemLocaleCharacters();

class QtPlatform : public Platform {
public:
    explicit QtPlatform(StopSignal& stops);

    // Window's thread, while no job runs. Without a host every question takes its default.
    void SetDialogHost(ProgramDialogHost* host) { host_ = host; }
    // Called on the calculation thread when the running program asks to close (`off`).
    void SetCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }

    bool Tone(double frequency, std::chrono::milliseconds duration) override;
    bool IsAbortRequested() override;
    bool IsStopPending() override;

    LocaleCharacters GetLocaleCharacters() override;
    DateOrder GetDateOrder() override;
    std::optional<Text> FormatLongDate(const LocalTime& time) override;
    std::optional<Text> FormatTime(const LocalTime& time) override;

    void MessageBox(const Text& text) override;
    std::optional<Text> Input(const Text& prompt, const Text& defaultText, int caret) override;
    std::optional<int> Choose(const Text& prompt, const std::vector<Text>& items,
                              int preselected) override;

    void RequestClose() override;

private:
    // Runs `ask` on the window's thread and waits for its answer; gives up, answering
    // nothing, when the job is stopped meanwhile.
    template <class R>
    std::optional<R> AskWindow(std::function<std::optional<R>(ProgramDialogHost&)> ask);

    StopSignal& stops_;
    QPointer<ProgramDialogHost> host_;
    std::function<void()> onClose_;
};

}  // namespace tarsel::ui
