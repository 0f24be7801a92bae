/*
 * Builds the Extended Entry dialog around one plain-text editor that starts with the given text
 * and the caret at its end. The Ctrl shortcuts accept the dialog as OK does, and Text returns the
 * editor's contents unchanged.
 */
#include "ui/EditDialog.h"

#include <QPlainTextEdit>
#include <QShortcut>

#include "ui/DialogParts.h"

namespace tarsel::ui {

CEditDialog::CEditDialog(const QString& text, QWidget* parent)
    : QDialog(parent), edit_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ExtendedEntry"));
    setWindowTitle(tr("Extended Entry"));
    edit_->setPlainText(text);
    edit_->setWhatsThis(tr("The entry line over several lines. Enter starts a new line; OK or "
                           "Ctrl+Enter puts the text into the entry line, each line break "
                           "made a blank."));
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->moveCursor(QTextCursor::End);
    // Both keys are bound: Qt::Key_Return is the main keyboard's key and Qt::Key_Enter the
    // keypad's. A plain Enter stays with the editor and starts a new line.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QDialog::accept);
    LayOutDialog(*this, std::nullopt, edit_, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The size is given in dialog units, so it follows the dialog's font.
    resize(DialogUnits(*this, 292, 215));
}

QString CEditDialog::Text() const {
    return edit_->toPlainText();
}

}  // namespace tarsel::ui
