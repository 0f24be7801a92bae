/*
 * Detects Ctrl+Break with an event filter on the whole application and calls the stored callback
 * once for each press. The constructor installs the filter on qApp and the destructor removes it,
 * so it acts for exactly as long as the object exists.
 */
#include "ui/BreakKey.h"

#include <QApplication>
#include <QKeyEvent>

namespace tarsel::ui {
namespace {

constexpr quint32 kXkBreak = 0xff6b;

}  // namespace

bool IsBreakKey(const QKeyEvent& event) {
    // Without Ctrl no key counts, whatever it is.
    if (!(event.modifiers() & Qt::ControlModifier)) return false;
    return event.key() == Qt::Key_Pause || event.key() == Qt::Key_Cancel ||
           event.nativeVirtualKey() == kXkBreak;
}

BreakKeyFilter::BreakKeyFilter(std::function<void()> onBreak, QObject* parent)
    : QObject(parent), onBreak_(std::move(onBreak)) {
    qApp->installEventFilter(this);
}

BreakKeyFilter::~BreakKeyFilter() {
    qApp->removeEventFilter(this);
}

bool BreakKeyFilter::eventFilter(QObject*, QEvent* event) {
    const auto type = event->type();
    // Every other event goes on untouched, because false lets it continue.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!IsBreakKey(*static_cast<QKeyEvent*>(event))) return false;
    // The key arrives once as a shortcut check and once as a press; it stops once.
    if (type == QEvent::KeyPress) onBreak_();
    event->accept();
    return true;
}

}  // namespace tarsel::ui
