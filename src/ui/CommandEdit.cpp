/*
 * An entry line that turns some keys into calculator actions before the line edit can use them.
 * Enter, Delete and backslash on an empty line, and an operator in the cases
 * IsEnteredBeforeCommand allows, emit signals instead of editing the text, and Ctrl with certain
 * keys inserts characters of its own. The ShortcutOverride handling lets window shortcuts and the
 * Ctrl+A, E and U insertions win over QLineEdit's own bindings, and keyPressEvent then acts on
 * those keys.
 */
#include "ui/CommandEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <algorithm>

#include "ui/EntryText.h"

namespace tarsel::ui {
namespace {

// The characters that may run as an operator at once instead of being typed.
constexpr QStringView kOperators = u"+-*/^!";

bool IsDecimalKey(int key) {
    // Both the period key and the comma key count as decimal keys.
    return key == Qt::Key_Period || key == Qt::Key_Comma;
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
        // Returning false without accepting the event leaves the key to the window's action.
        if (IsWindowShortcut(*key)) return false;  // left to the main window's shortcut
        const auto control = key->modifiers() & Qt::ControlModifier;
        if (control &&
            (key->key() == Qt::Key_A || key->key() == Qt::Key_E || key->key() == Qt::Key_U)) {
            // Accepting the override keeps QLineEdit from using Ctrl+A, Ctrl+E or Ctrl+U for its
            // own bindings, so the press reaches keyPressEvent.
            event->accept();  // inserted characters, handled as keys below
            return true;
        }
    }
    return QLineEdit::event(event);
}

// The window's commands reach it even from here, where a plain text field would take
// their keys for its own undo, clipboard or cursor keys.
bool CCommandEdit::IsWindowShortcut(const QKeyEvent& event) const {
    // An action matches when its shortcut equals the single key combination pressed.
    const QKeySequence pressed(event.keyCombination());
    const QList<QAction*> actions = window()->actions();
    return std::any_of(actions.begin(), actions.end(),
                       [&](const QAction* action) { return action->shortcut() == pressed; });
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
        // The keypad's decimal key without Ctrl types the separator that DecimalSeparator gives,
        // whichever of period or comma the keypad sends.
        text = DecimalSeparator();
    } else if (control && !keypad && (modifiers & ~Qt::ControlModifier) == Qt::NoModifier) {
        if (key == Qt::Key_A) text = QStringLiteral("\u00C5");
        if (key == Qt::Key_E) text = QStringLiteral("\u20AC");
        if (key == Qt::Key_U) text = QStringLiteral("\u00B5");
    }
    // With no special text the key is handled normally by keyPressEvent.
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
    // Delete drops only when the line is empty; otherwise it deletes text as usual.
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
        // The operator runs at once, and the signal carries the entry with it, only on an empty
        // line or one that IsEnteredBeforeCommand accepts; otherwise the character is typed.
        if (entry.isEmpty() || IsEnteredBeforeCommand(entry)) {
            emit operatorTyped(entry, typed[0]);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace tarsel::ui
