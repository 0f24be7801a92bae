/*
 * Builds the About box as a two-row grid: an icon label beside a selectable version label, and
 * below them an OK button that accepts the dialog.
 */
#include "ui/AboutDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "TarselVersion.h"
#include "ui/DialogParts.h"
#include "ui/Icons.h"

namespace tarsel::ui {

QString VersionLine() {
    // The version recorded by the build is converted from UTF-8 into %1, and tr lets the words
    // around it be translated.
    return CAboutDlg::tr("Tarsel Version %1").arg(QString::fromUtf8(kTarselVersion));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(tr("About Tarsel"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    // The icon's side is one and a half times the style's large-icon size, so 32 pixels give 48.
    const int side = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this) * 3 / 2;
    // The pixmap for the screen's pixel ratio keeps the icon sharp on a HiDPI screen.
    icon->setPixmap(ApplicationIcon().pixmap(QSize(side, side), devicePixelRatioF()));
    auto* version = new QLabel(VersionLine(), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(version, 0, 1, Qt::AlignVCenter);
    layout->addWidget(buttons, 1, 0, 1, 2);
    // Column 1 stretches, so any extra width goes to the version label rather than the icon.
    layout->setColumnStretch(1, 1);
    setMinimumSize(DialogUnits(*this, 160, 60));
}

}  // namespace tarsel::ui
