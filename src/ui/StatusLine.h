// The status line: the idle prompt or the error of the last entry, the prompts of menu
// items and buttons under the pointer, and, while a calculation runs longer than a moment,
// a Stop button (and the wait cursor over the program).
#pragma once

#include <QStatusBar>
#include <QTimer>

class QLabel;
class QToolButton;

namespace tarsel::ui {

class StatusLine : public QStatusBar {
    Q_OBJECT

public:
    StatusLine(QAction* stop, QWidget* parent);
    ~StatusLine() override;

    void SetText(const QString& text);
    QString Text() const;
    // A calculation started or ended.
    void SetBusy(bool busy);
    // A running program waits for the user's answer in a dialog: the cursor is the normal one.
    void SetAsking(bool asking);
    bool ShowsStop() const;

private:
    void ShowBusy();
    void UpdateBusySigns();

    QLabel* label_;
    QString text_;  // the idle prompt or the last entry's error
    QToolButton* stop_;
    QTimer delay_;
    bool busyLong_ = false;  // busy for longer than a moment
    bool asking_ = false;
    bool waitCursor_ = false;
};

}  // namespace tarsel::ui
