// The key pad: a dockable bar of 29 buttons that type digits and letters into the entry
// line or run the common commands. Its buttons never take the keyboard focus.
#pragma once

#include <QPushButton>
#include <QWidget>

namespace tarsel::ui {

// What a key of the pad does (the view carries it out).
enum class KeyAction {
    Insert,         // types the key's text at the caret
    InsertDecimal,  // types the user's decimal separator
    Command,        // runs the command named by the key's text, entering a typed number first
    Enter,
    Drop,
    Swap,
};

struct KeyPadKey {
    const char* label;
    int number;  // command number: its status-line prompt and tool tip
    KeyAction action;
    const char* text;  // what Insert types or Command runs
    int x, y, width;   // dialog units on the pad's form, 12 high
};

class CKeyButton : public QPushButton {
    Q_OBJECT

public:
    CKeyButton(const KeyPadKey& key, QWidget* parent);
    const KeyPadKey& Key() const { return key_; }

private:
    const KeyPadKey& key_;
};

class CKeyPadDialog : public QWidget {
    Q_OBJECT

public:
    explicit CKeyPadDialog(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The keys are laid out at the size of the font: a dock keeps the pad's width between
    // runs, and must not cut keys off when the desktop's font has grown since.
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The button that sends command `number`, or null.
    CKeyButton* Button(int number) const;

signals:
    void keyPressed(const tarsel::ui::KeyPadKey& key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceButtons();
    QList<CKeyButton*> buttons_;
};

}  // namespace tarsel::ui
