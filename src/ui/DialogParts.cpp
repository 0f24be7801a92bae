/*
 * Lays out the program's small dialogs from the top: an optional prompt, one field and a row of
 * buttons.
 */
#include "ui/DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarsel::ui {

void LayOutDialog(QDialog& dialog, const std::optional<QString>& prompt, QWidget* field,
                  QDialogButtonBox::StandardButtons buttons) {
    auto* layout = new QVBoxLayout(&dialog);
    if (prompt) {
        auto* label = new QLabel(*prompt, &dialog);
        label->setObjectName(QStringLiteral("Prompt"));
        label->setTextFormat(Qt::PlainText);
        // The buddy makes the label's shortcut letter move the focus to `field`.
        label->setBuddy(field);
        layout->addWidget(label);
    }
    layout->addWidget(field);
    auto* box = new QDialogButtonBox(buttons, &dialog);
    // button() gives null when `buttons` lacks Ok, so each caller must include it.
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
}

}  // namespace tarsel::ui
