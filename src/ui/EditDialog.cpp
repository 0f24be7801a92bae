#include "ui/EditDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/DialogUnits.h"

namespace tarsel::ui {

CEditDialog::CEditDialog(const QString& text, QWidget* parent)
    : QDialog(parent), edit_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ExtendedEntry"));
    setWindowTitle(tr("Extended Entry"));
    edit_->setPlainText(text);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->moveCursor(QTextCursor::End);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    resize(DialogUnits(*this, 292, 215));
}

QString CEditDialog::Text() const {
    return edit_->toPlainText();
}

}  // namespace tarsel::ui
