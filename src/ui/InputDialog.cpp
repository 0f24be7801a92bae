#include "ui/InputDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/DialogUnits.h"

namespace tarsel::ui {

CInputDialog::CInputDialog(const QString& prompt, const QString& text, int caret, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(text, this)) {
    setObjectName(QStringLiteral("ProgramInput"));
    setWindowTitle(tr("Program Input"));
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(edit_);
    edit_->setCursorPosition(caret > 0 ? std::min<int>(caret - 1, static_cast<int>(text.size()))
                                       : static_cast<int>(text.size()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    setMinimumWidth(DialogUnits(*this, 186, 57).width());
}

QString CInputDialog::Text() const {
    return edit_->text();
}

}  // namespace tarsel::ui
