/*
 * Puts program dialogs on screen for the host interface. Each call builds its dialog on the stack
 * and runs it through Show. Show records the dialog in open_ and emits askingChanged around the
 * modal run, so CloseDialog can reject it while it waits. A rejected dialog gives nullopt.
 */
#include "ui/ProgramDialogs.h"

#include <QDialog>
#include <QMessageBox>

#include "ui/ChooseDialog.h"
#include "ui/InputDialog.h"

namespace tarsel::ui {

ProgramDialogs::ProgramDialogs(QWidget* window) : ProgramDialogHost(window), window_(window) {}

bool ProgramDialogs::Show(QDialog& dialog) {
    // The dialog is recorded before exec starts, so a CloseDialog arriving from the nested event
    // loop finds it. QPointer clears itself if the dialog is destroyed.
    open_ = &dialog;
    emit askingChanged(true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    open_ = nullptr;
    emit askingChanged(false);
    return accepted;
}

void ProgramDialogs::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, tr("Program Message"), text, QMessageBox::Ok, window_);
    box.setObjectName(QStringLiteral("ProgramMessage"));
    box.setTextFormat(Qt::PlainText);
    Show(box);
}

std::optional<QString> ProgramDialogs::AskInput(const QString& prompt, const QString& text,
                                                int caret) {
    CInputDialog dialog(prompt, text, caret, window_);
    if (!Show(dialog)) return std::nullopt;
    return dialog.Text();
}

std::optional<int> ProgramDialogs::AskChoice(const QString& prompt, const QStringList& items,
                                             int preselected) {
    CChooseDialog dialog(prompt, items, preselected, window_);
    if (!Show(dialog)) return std::nullopt;
    return dialog.Selection();
}

void ProgramDialogs::CloseDialog() {
    // Rejecting makes exec return something other than Accepted, so the waiting Ask call answers
    // nullopt.
    if (open_) open_->reject();
}

}  // namespace tarsel::ui
