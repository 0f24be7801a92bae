// The "Custom Tool Bar" page of the options sheet: composes the custom tool bar's buttons
// on a copy of the list, which counts only when the sheet is closed with OK.
#pragma once

#include <QWidget>

#include "ui/CustomTool.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarsel::ui {

class CToolBarPage : public QWidget {
    Q_OBJECT

public:
    // The entry at the end of the list that stands for "after the last button".
    static constexpr int kEndEntry = 3;
    static constexpr const char* kSeparatorText = "------";

    explicit CToolBarPage(const CustomToolList& tools, QWidget* parent = nullptr);

    // The buttons as the list shows them now, the end entry left out.
    CustomToolList Tools() const;

    void AddCommand();
    void AddSeparator();
    void InsertText();
    void Remove();
    void MoveUp();
    void MoveDown();

    QComboBox* CommandBox() const { return command_; }
    QLineEdit* TextField() const { return text_; }
    QListWidget* Buttons() const { return list_; }

private:
    void Add(const CCustomTool& tool);
    // The selected row when it holds a button (not the end entry); -1 otherwise.
    int SelectedButton() const;
    void Select(int row);

    QComboBox* command_;
    QLineEdit* text_;
    QListWidget* list_;
};

}  // namespace tarsel::ui
