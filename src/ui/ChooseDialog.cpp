/*
 * Shows a running program's items in a single-selection list under a prompt, with OK and Cancel,
 * and activating an item accepts at once. Selection reports the chosen row, or nothing when no row
 * is selected.
 */
#include "ui/ChooseDialog.h"

#include <QListWidget>

#include "ui/DialogParts.h"

namespace tarsel::ui {

CChooseDialog::CChooseDialog(const QString& prompt, const QStringList& items, int preselected,
                             QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("ProgramChoice"));
    setWindowTitle(tr("Program Choice"));
    list_->addItems(items);
    list_->setWhatsThis(tr("The running program asks you to choose. Choose an item and press "
                           "Enter or OK, or Cancel to choose none."));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // An index out of range, such as 5 with three items, is treated like a negative one: no
    // current row and no selection, so OK alone yields nothing.
    if (preselected >= 0 && preselected < list_->count()) {
        list_->setCurrentRow(preselected);
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    LayOutDialog(*this, prompt, list_, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    resize(DialogUnits(*this, 292, 174));
}

std::optional<int> CChooseDialog::Selection() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With single selection at most one item can be selected, so the first one is the choice.
    if (selected.isEmpty()) return std::nullopt;
    return list_->row(selected.front());
}

}  // namespace tarsel::ui
