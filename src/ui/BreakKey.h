// Ctrl+Break stops the running calculation, from any window of the program.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

namespace tarsel::ui {

// Ctrl with the Break key. Under X11 that key reaches Qt without a key code of its own,
// only with the native keysym XK_Break; elsewhere it is Pause or Cancel.
bool IsBreakKey(const QKeyEvent& event);

class BreakKeyFilter : public QObject {
public:
    // Calls `onBreak` for every Ctrl+Break pressed anywhere in the application.
    BreakKeyFilter(std::function<void()> onBreak, QObject* parent);
    ~BreakKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onBreak_;
};

}  // namespace tarsel::ui
