// The entry line: a one-line text field in which typing an operator right after a number
// enters the number and runs the operator at once, as a calculator key does.
#pragma once

#include <QLineEdit>

namespace tarsel::ui {

class CCommandEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CCommandEdit(QWidget* parent = nullptr);

signals:
    // An operator key that runs: `entry` (possibly empty) is to be entered first.
    void operatorTyped(const QString& entry, QChar op);
    void enterPressed();
    // Delete or backslash with nothing typed: the stack's drop and swap.
    void dropPressed();
    void swapPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether the key is the shortcut of one of the window's commands.
    bool IsWindowShortcut(const QKeyEvent& event) const;
    // The keys that insert a character of their own instead of what they would type.
    bool InsertSpecial(QKeyEvent* event);
};

}  // namespace tarsel::ui
