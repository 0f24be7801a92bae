#include "ui/Notebook.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/ToolBarPage.h"

namespace tarsel::ui {

CNotebook::CNotebook(const OptionValues& values, const CustomToolList& tools, QWidget* parent)
    : QDialog(parent),
      pages_(new QTabWidget(this)),
      options_(new COptionPage(values, this)),
      toolBar_(new CToolBarPage(tools, this)) {
    setObjectName(QStringLiteral("SelectOptions"));
    setWindowTitle(tr("Select Options"));
    pages_->addTab(options_, tr("Options"));
    pages_->addTab(toolBar_, tr("Custom Tool Bar"));
    // The options page is left only with a valid number of digits.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 0 && !options_->Validate()) pages_->setCurrentIndex(0);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNotebook::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
}

// The other page can only be current once the options page was left valid.
void CNotebook::accept() {
    if (pages_->currentWidget() == options_ && !options_->Validate()) return;
    QDialog::accept();
}

}  // namespace tarsel::ui
