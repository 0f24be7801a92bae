// The options sheet "Select Options": the "Options" and "Custom Tool Bar" pages, OK and
// Cancel. It changes nothing itself; whoever opened it applies what it holds after OK.
#pragma once

#include <QDialog>

#include "ui/CustomTool.h"
#include "ui/OptionPage.h"

class QTabWidget;

namespace tarsel::ui {

class CToolBarPage;

class CNotebook : public QDialog {
    Q_OBJECT

public:
    CNotebook(const OptionValues& values, const CustomToolList& tools, QWidget* parent = nullptr);

    COptionPage& OptionPage() const { return *options_; }
    CToolBarPage& ToolBarPage() const { return *toolBar_; }
    QTabWidget& Pages() const { return *pages_; }

    void accept() override;

private:
    QTabWidget* pages_;
    COptionPage* options_;
    CToolBarPage* toolBar_;
};

}  // namespace tarsel::ui
