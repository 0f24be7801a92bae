/*
 * Builds the "Options" page: a digit-count field with up and down arrows, and one check box per
 * entry of kSwitches. Each switch carries a pointer to its bool field in OptionValues, so the
 * constructor and Values() read and write the same field for the box at the same index.
 * ReadOptionValues fills those values from the settings store. The arrows and the Up and Down keys
 * go through Step, which keeps the count within kMinDigits to kMaxDigits. Validate stops a typed
 * count outside that range when the page is left or the sheet is accepted.
 */
#include "ui/OptionPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/DialogParts.h"
#include "ui/Settings.h"

namespace tarsel::ui {
namespace {

// The switches from the top of the page, each with the field of OptionValues it shows.
struct Switch {
    const char* text;
    const char* whatsThis;
    // A pointer to member, read and written as values.*value, so one table serves both directions.
    bool OptionValues::*value;
};
// The order here decides the order of the boxes, boxes_ and Box(index), and Values() depends on
// that order matching.
const Switch kSwitches[] = {
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "Error &beep"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "Sound a note when an entry line fails."),
     &OptionValues::beep},
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage",
                       "&Automatically save open files and quit new files"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage",
                       "When a document is closed, save a changed document that has a file "
                       "without asking, and discard a changed untitled one without asking."),
     &OptionValues::autoSave},
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "Stay on &top"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "Keep the calculator above other windows."),
     &OptionValues::stayOnTop},
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "&Load and save tool bar positions"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage",
                       "Keep where the tool bars and the key pad are docked between runs."),
     &OptionValues::saveState},
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "&Flat tool bars"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage",
                       "Draw the tool bar buttons without a frame until the pointer is over "
                       "them."),
     &OptionValues::flatToolBars},
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "&Single instance"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage",
                       "Starting Tarsel again brings the running window to the front instead "
                       "of opening a second one."),
     &OptionValues::singleInstance},
    {QT_TRANSLATE_NOOP("tarsel::ui::COptionPage", "T&housands separator"),
     QT_TRANSLATE_NOOP("tarsel::ui::COptionPage",
                       "Group the integer digits of the numbers on the stack by thousands."),
     &OptionValues::thousandsSeparator},
};

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Holding the button down keeps stepping.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);  // Up and Down in the field do the same
    return button;
}

}  // namespace

// Every field is read from the store, so no default from the struct survives into the result.
OptionValues ReadOptionValues() {
    OptionValues values;
    values.fixedDigits = ReadSetting(setting::kFixedDigits);
    values.beep = IsOn(setting::kBeep);
    values.autoSave = IsOn(setting::kAutoSave);
    values.singleInstance = IsOn(setting::kSingleInstance);
    values.stayOnTop = IsOn(setting::kStayOnTop);
    values.saveState = IsOn(setting::kSaveState);
    values.flatToolBars = IsOn(setting::kFlatToolBars);
    values.thousandsSeparator = IsOn(setting::kThousandsSeparator);
    return values;
}

COptionPage::COptionPage(const OptionValues& values, QWidget* parent)
    : QWidget(parent), digits_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("Options"));
    // Digits only, so that what is typed is a number; its range is checked on leaving,
    // where a value such as 16 can be explained instead of silently refused.
    digits_->setValidator(new QIntValidator(0, 999, digits_));
    digits_->setText(QString::number(values.fixedDigits));
    digits_->setMaximumWidth(DialogUnits(*this, 32, 0).width());
    digits_->setWhatsThis(
        tr("How many digits FIX, SCI and ENG use when chosen from the number format "
           "selector, 0 to 15."));
    // Lets eventFilter catch Up and Down before the line edit sees them.
    digits_->installEventFilter(this);
    auto* label = new QLabel(tr("&Default number of fixed digits:"), this);
    label->setBuddy(digits_);
    auto* up = ArrowButton(Qt::UpArrow, this);
    up->setWhatsThis(tr("One digit more (Up in the field does the same)."));
    auto* down = ArrowButton(Qt::DownArrow, this);
    down->setWhatsThis(tr("One digit fewer (Down in the field does the same)."));
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    // Together the arrows are as tall as the field beside them, as an up-down control is.
    const int half = digits_->sizeHint().height() / 2;
    for (QToolButton* arrow : {up, down}) arrow->setFixedSize(half * 3 / 2, half);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(digits_, 0, 1);
    layout->addLayout(arrows, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
    // The empty fourth column takes any extra width, so the field and arrows keep their size on
    // the left.
    layout->setColumnStretch(3, 1);
    int row = 1;
    for (const Switch& entry : kSwitches) {
        auto* box = new QCheckBox(tr(entry.text), this);
        box->setChecked(values.*entry.value);
        box->setWhatsThis(tr(entry.whatsThis));
        // Each switch spans all four columns, below the digits row.
        layout->addWidget(box, row++, 0, 1, 4);
        boxes_.push_back(box);
    }
    // The stretch below the last switch keeps the rows packed at the top.
    layout->setRowStretch(row, 1);
    setMinimumSize(DialogUnits(*this, 179, 126));
}

// Up and Down in the digits field move it like the arrows beside it.
bool COptionPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == digits_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Returning true consumes the key, so the field does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An empty field or a non-number restarts at kMinDigits. Otherwise the result is clamped, so 15
// plus 1 stays 15 and 0 minus 1 stays 0. Selecting all makes the next typed digit replace the
// value.
void COptionPage::Step(int by) {
    bool number = false;
    const int current = digits_->text().toInt(&number);
    const int next = number ? std::clamp(current + by, kMinDigits, kMaxDigits) : kMinDigits;
    digits_->setText(QString::number(next));
    digits_->selectAll();
}

// Text that is not a number gets a message without the range. A number out of range, such as 16,
// is answered with the range 0 to 15.
bool COptionPage::Validate() {
    bool number = false;
    const int value = digits_->text().toInt(&number);
    if (number && value >= kMinDigits && value <= kMaxDigits) return true;
    QMessageBox::warning(this, tr("Tarsel"),
                         number ? tr("Please enter an integer between %1 and %2.")
                                      .arg(kMinDigits)
                                      .arg(kMaxDigits)
                                : tr("Please enter an integer."));
    digits_->setFocus();
    digits_->selectAll();
    return false;
}

OptionValues COptionPage::Values() const {
    OptionValues values;
    // toInt gives 0 when the text is not a number, which is why the header ties this value to
    // Validate.
    values.fixedDigits = digits_->text().toInt();
    // Index i pairs box i with kSwitches[i] because the constructor pushed the boxes in table
    // order.
    for (qsizetype i = 0; i < boxes_.size(); ++i) values.*kSwitches[i].value = boxes_[i]->isChecked();
    return values;
}

}  // namespace tarsel::ui
