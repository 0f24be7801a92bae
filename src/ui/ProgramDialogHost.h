// The window's side of the dialogs that running programs open (msgbox, input, choose).
// Every call shows a modal dialog owned by the main window and answers when it closes;
// nothing for a dialog that was cancelled.
#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

namespace tarsel::ui {

class ProgramDialogHost : public QObject {
public:
    using QObject::QObject;

    virtual void ShowMessage(const QString& text) = 0;
    virtual std::optional<QString> AskInput(const QString& prompt, const QString& text,
                                            int caret) = 0;
    virtual std::optional<int> AskChoice(const QString& prompt, const QStringList& items,
                                         int preselected) = 0;
};

}  // namespace tarsel::ui
