#include "ui/CommandEdit.h"

#include <QKeyEvent>

#include "objects/Locale.h"
#include "ui/EntryText.h"

namespace tarsel::ui {
namespace {

constexpr QStringView kOperators = u"+-*/^!";

QChar DecimalSeparator() {
    return QChar(GetLocaleCharacters().decimalPoint);
}

bool IsDecimalKey(int key) {
    return key == Qt::Key_Period || key == Qt::Key_Comma;
}

// Window commands that must reach the main window even from the entry line, where a
// plain text field would take them for its own undo, clipboard or cursor keys.
bool IsWindowShortcut(const QKeyEvent* event) {
    if (event->modifiers() != Qt::ControlModifier) return false;
    switch (event->key()) {
        case Qt::Key_Z:
        case Qt::Key_Y:
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_N:
        case Qt::Key_O:
        case Qt::Key_S:
        case Qt::Key_Q:
            return true;
        default:
            return false;
    }
}

}  // namespace

CCommandEdit::CCommandEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("EntryLine"));
    setAccessibleName(tr("Entry line"));
    setWhatsThis(
        tr("The entry line: type numbers, objects, names and commands, and press Enter "
           "to run them. An operator typed right after a number runs at once; type a "
           "minus sign inside a number with Ctrl+minus."));
}

bool CCommandEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsWindowShortcut(key)) return false;  // left to the main window's shortcut
        const auto control = key->modifiers() & Qt::ControlModifier;
        if (control &&
            (key->key() == Qt::Key_A || key->key() == Qt::Key_E || key->key() == Qt::Key_U)) {
            event->accept();  // inserted characters, handled as keys below
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool CCommandEdit::InsertSpecial(QKeyEvent* event) {
    const auto modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;
    const int key = event->key();
    QString text;
    if (control && key == Qt::Key_Minus) {
        text = QStringLiteral("-");  // a minus sign inside a number, never an operator
    } else if (control && IsDecimalKey(key) && (keypad || key == Qt::Key_Period)) {
        text = QStringLiteral("\u00B0");
    } else if (keypad && IsDecimalKey(key) && !control) {
        text = DecimalSeparator();
    } else if (control && !keypad && (modifiers & ~Qt::ControlModifier) == Qt::NoModifier) {
        if (key == Qt::Key_A) text = QStringLiteral("\u00C5");
        if (key == Qt::Key_E) text = QStringLiteral("\u20AC");
        if (key == Qt::Key_U) text = QStringLiteral("\u00B5");
    }
    if (text.isEmpty()) return false;
    insert(text);
    return true;
}

void CCommandEdit::keyPressEvent(QKeyEvent* event) {
    if (InsertSpecial(event)) return;
    const int key = event->key();
    const bool plain =
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit enterPressed();
        return;
    }
    if (plain && key == Qt::Key_Delete && text().isEmpty()) {
        emit dropPressed();
        return;
    }
    const QString typed = event->text();
    if (typed == QStringLiteral("\\") && text().isEmpty()) {
        emit swapPressed();
        return;
    }
    if (typed.size() == 1 && kOperators.contains(typed[0]) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        const QString entry = text();
        if (entry.isEmpty() || IsEnteredBeforeCommand(entry, DecimalSeparator())) {
            emit operatorTyped(entry, typed[0]);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace tarsel::ui
