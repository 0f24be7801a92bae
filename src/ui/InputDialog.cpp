/*
 * A one-line prompt for a running program: the edit starts with the given text and caret, and Text
 * reads back what the user left in it.
 */
#include "ui/InputDialog.h"

#include <QLineEdit>
#include <algorithm>

#include "ui/DialogParts.h"

namespace tarsel::ui {

CInputDialog::CInputDialog(const QString& prompt, const QString& text, int caret, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(text, this)) {
    setObjectName(QStringLiteral("ProgramInput"));
    setWindowTitle(tr("Program Input"));
    edit_->setWhatsThis(tr("The running program asks for a text. Edit it and press Enter or OK; "
                           "the program goes on with the text as a string on the stack."));
    // For "abc", caret 2 gives position 1, before "b"; caret 9 stops at 3, the end; zero or less
    // goes to the end.
    edit_->setCursorPosition(caret > 0 ? std::min<int>(caret - 1, static_cast<int>(text.size()))
                                       : static_cast<int>(text.size()));
    LayOutDialog(*this, prompt, edit_, QDialogButtonBox::Ok);
    setMinimumWidth(DialogUnits(*this, 186, 57).width());
}

QString CInputDialog::Text() const {
    return edit_->text();
}

}  // namespace tarsel::ui
