// The form in the middle of the main window: the four mode selectors, the stack display,
// the entry line and the "..." button; and the two ways every user action reaches the
// calculator, ExecuteText and ExecuteCommand.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace tarsel::ui {

class CalculatorCore;
class CCommandEdit;
class CStackDisplay;
class Engine;
class InputQueue;
struct CCustomTool;
struct KeyPadKey;
struct ViewState;

class CTarselView : public QWidget {
    Q_OBJECT

public:
    CTarselView(Engine& engine, InputQueue& input, QWidget* parent = nullptr);

    // Runs `text` as one entry line; afterwards the entry line is emptied when the line
    // succeeded, or kept, with the error sound, when it failed.
    void ExecuteText(const QString& text);
    // The same for a text that `read` makes on the calculation thread (an import file's).
    // When `read` finds no text, nothing runs and `problem` gets what it answered instead;
    // a warning about a text that runs reaches `problem` after the run.
    struct EntryText {
        std::optional<QString> text;
        QString problem;
        QString warning = {};
    };
    void ExecuteText(std::function<EntryText(CalculatorCore&)> read,
                     std::function<void(const QString&)> problem);
    // Runs a command by name, entering a number or binary integer being typed first;
    // while anything else is being typed, the name is typed into it instead.
    void ExecuteCommand(const QString& name);
    // Types `text` at the entry line's caret (replacing a selection), then moves the caret
    // back by `caretBack` characters.
    void InsertText(const QString& text, int caretBack = 0);

    // Enter: runs the entry line, or duplicates level 1 when nothing is typed.
    void Enter();
    // The key pad's Drop: empties a typed entry, or drops level 1.
    void Drop();
    // The key pad's Swap: enters a typed entry first, then swaps.
    void Swap();

    // A key of the key pad, and a button of the custom tool bar with its command number.
    void PressKey(const KeyPadKey& key);
    void PressTool(const CCustomTool& tool, int number);

    // The extended entry dialog on the entry line's text.
    void OpenExtendedEntry();
    // Takes level 1 back into the entry line for editing.
    void EditFirstItem();
    // Puts the selected level's object on the clipboard as plain text.
    void CopySelectedLevel();

    // Shows the state: the selectors' modes and the stack.
    void UpdateDisplay(const ViewState& state);
    void SetShowModes(bool show);
    bool ShowsModes() const { return showModes_; }
    void RelayoutView();

    void FocusEntryLine();

    CCommandEdit* EntryLine() const { return entry_; }
    CStackDisplay* StackDisplay() const { return display_; }
    QComboBox* Selector(int index) const { return selectors_[static_cast<size_t>(index)]; }

    // Indices of the four selectors, from the left.
    enum SelectorIndex { kAngle = 0, kCoordinates = 1, kBase = 2, kNumberFormat = 3 };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ChooseMode(int selector, int item);
    void OnOperatorTyped(const QString& entry, QChar op);

    Engine& engine_;
    InputQueue& input_;
    std::array<QComboBox*, 4> selectors_{};
    CStackDisplay* display_;
    CCommandEdit* entry_;
    QPushButton* extendedEntry_;
    bool showModes_ = true;
};

}  // namespace tarsel::ui
