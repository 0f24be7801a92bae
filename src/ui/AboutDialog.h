// The About box: the program's icon, its version and OK.
#pragma once

#include <QDialog>

namespace tarsel::ui {

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// "Tarsel Version %1" with the version the build recorded.
QString VersionLine();

}  // namespace tarsel::ui
