/*
 * Builds the key pad from a fixed table of keys in dialog units, one CKeyButton per key, and
 * places them again whenever the pad is resized or its font changes, since dialog units scale with
 * the font. Each button keeps a reference to its table entry, and a click emits keyPressed with
 * that entry; the pad itself runs nothing.
 */
#include "ui/KeyPad.h"

#include <QEvent>

#include "engine/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/EntryText.h"
#include "ui/QtText.h"

namespace tarsel::ui {
namespace {

// Left and top edges, in dialog units, of the grid's five columns and six rows; Key picks them by
// index, so Key("9", ..., 3, 0) lands at x 65, y 4, 16 wide.
constexpr int kColumns[] = {4, 25, 45, 65, 85};
constexpr int kRows[] = {4, 20, 36, 52, 68, 84};
constexpr int kKeyWidth = 16, kKeyHeight = 12;
// The whole form: the right column ends at 85 + 16 = 101 and the bottom row at 84 + 12 = 96,
// inside 106 by 99.
constexpr int kFormWidth = 106, kFormHeight = 99;

constexpr KeyPadKey Key(const char* label, int number, KeyAction action, const char* text,
                        int column, int row) {
    return {label, number, action, text, kColumns[column], kRows[row], kKeyWidth};
}

constexpr KeyPadKey kKeys[] = {
    Key("F", 32820, KeyAction::Insert, "F", 0, 0),
    Key("7", 32797, KeyAction::Insert, "7", 1, 0),
    Key("8", 32798, KeyAction::Insert, "8", 2, 0),
    Key("9", 32799, KeyAction::Insert, "9", 3, 0),
    Key("/", 32807, KeyAction::Command, "/", 4, 0),
    Key("E", 32818, KeyAction::Insert, "E", 0, 1),
    Key("4", 32794, KeyAction::Insert, "4", 1, 1),
    Key("5", 32795, KeyAction::Insert, "5", 2, 1),
    Key("6", 32796, KeyAction::Insert, "6", 3, 1),
    Key("*", 32806, KeyAction::Command, "*", 4, 1),
    Key("D", 32823, KeyAction::Insert, "D", 0, 2),
    Key("1", 32791, KeyAction::Insert, "1", 1, 2),
    Key("2", 32792, KeyAction::Insert, "2", 2, 2),
    Key("3", 32793, KeyAction::Insert, "3", 3, 2),
    Key("-", 32805, KeyAction::Command, "-", 4, 2),
    Key("C", 32816, KeyAction::Insert, "C", 0, 3),
    Key("0", 32800, KeyAction::Insert, "0", 1, 3),
    Key("+/-", 32801, KeyAction::Command, "neg", 2, 3),
    Key(".", 32803, KeyAction::InsertDecimal, "", 3, 3),
    Key("+", 32804, KeyAction::Command, "+", 4, 3),
    Key("B", 32822, KeyAction::Insert, "B", 0, 4),
    Key("#", 32819, KeyAction::Insert, "#", 1, 4),
    Key("(-)", 32810, KeyAction::Insert, "-", 2, 4),
    Key("%", 32813, KeyAction::Command, "%", 3, 4),
    Key("1/x", 32812, KeyAction::Command, "inv", 4, 4),
    Key("A", 32821, KeyAction::Insert, "A", 0, 5),
    {"Swap", 32824, KeyAction::Swap, "", 25, 84, 23},
    {"Drop", 32809, KeyAction::Drop, "", 52, 84, 22},
    {"Enter", 32811, KeyAction::Enter, "", 78, 84, 23},
};

}  // namespace

CKeyButton::CKeyButton(const KeyPadKey& key, QWidget* parent)
    : QPushButton(QString::fromLatin1(key.label), parent), key_(key) {
    // The pad must not take the focus from the entry line its keys type into.
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setObjectName(QStringLiteral("Key%1").arg(key.number));
    // The key's command number selects two strings: the first serves as status tip and What's This
    // text, the second as tool tip.
    const QString prompt = ToQString(StringLine(key.number, 0));
    const QString tip = ToQString(StringLine(key.number, 1));
    setStatusTip(prompt);
    setWhatsThis(prompt);
    setToolTip(tip);
    // Without a tool tip, the accessible name falls back to the button's label.
    setAccessibleName(tip.isEmpty() ? text() : tip);
    // The decimal key shows the user's separator instead of its table label.
    if (key.action == KeyAction::InsertDecimal) setText(DecimalSeparator());
}

CKeyPadDialog::CKeyPadDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KeyPadForm"));
    for (const KeyPadKey& key : kKeys) {
        auto* button = new CKeyButton(key, this);
        // A double click arrives as a second press and release, so it counts twice.
        connect(button, &QPushButton::clicked, this, [this, &key] { emit keyPressed(key); });
        buttons_.push_back(button);
    }
    PlaceButtons();
}

// Linear search over the 29 buttons; the first with that command number wins.
CKeyButton* CKeyPadDialog::Button(int number) const {
    for (CKeyButton* button : buttons_)
        if (button->Key().number == number) return button;
    return nullptr;
}

QSize CKeyPadDialog::sizeHint() const {
    return DialogUnits(*this, kFormWidth, kFormHeight);
}

void CKeyPadDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void CKeyPadDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) PlaceButtons();
}

// The form keeps its proportions: laid out in dialog units, at the top of whatever room
// the dock gives it and centred across.
void CKeyPadDialog::PlaceButtons() {
    const QSize form = DialogUnits(*this, kFormWidth, kFormHeight);
    // Centred across: a form 212 pixels wide in a pad 300 wide gets left 44; a pad narrower than
    // the form gets 0, so the keys start at its left edge.
    const int left = std::max(0, (width() - form.width()) / 2);
    const int top = 0;
    for (CKeyButton* button : buttons_) {
        const KeyPadKey& key = button->Key();
        const QSize origin = DialogUnits(*this, key.x, key.y);
        const QSize size = DialogUnits(*this, key.width, kKeyHeight);
        button->setGeometry(left + origin.width(), top + origin.height(), size.width(),
                            size.height());
    }
}

}  // namespace tarsel::ui
