#include "ui/ChooseDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogUnits.h"

namespace tarsel::ui {

CChooseDialog::CChooseDialog(const QString& prompt, const QStringList& items, int preselected,
                             QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("ProgramChoice"));
    setWindowTitle(tr("Program Choice"));
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(list_);
    list_->addItems(items);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (preselected >= 0 && preselected < list_->count()) {
        list_->setCurrentRow(preselected);
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(DialogUnits(*this, 292, 174));
}

std::optional<int> CChooseDialog::Selection() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return list_->row(selected.front());
}

}  // namespace tarsel::ui
