// The dialogs of running programs, owned by the main window: msgbox's message box, and
// the Program Input and Program Choice dialogs. A stop closes the one that is open.
#pragma once

#include <QDialog>
#include <QPointer>

#include "ui/ProgramDialogHost.h"

namespace tarsel::ui {

class ProgramDialogs : public ProgramDialogHost {
    Q_OBJECT

public:
    explicit ProgramDialogs(QWidget* window);

    void ShowMessage(const QString& text) override;
    std::optional<QString> AskInput(const QString& prompt, const QString& text, int caret) override;
    std::optional<int> AskChoice(const QString& prompt, const QStringList& items,
                                 int preselected) override;

    // Cancels the dialog that is open, if any.
    void CloseDialog();

signals:
    // A dialog opened or closed: while one is open the program waits for the user.
    void askingChanged(bool asking);

private:
    // Runs `dialog` modally; answers whether it was accepted.
    bool Show(QDialog& dialog);

    QPointer<QWidget> window_;
    QPointer<QDialog> open_;
};

}  // namespace tarsel::ui
