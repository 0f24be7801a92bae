/*
 * Holds key events and actions in one deque while the engine is busy or earlier input still waits,
 * then replays them in order when busyChanged reports idle. An application-wide event filter
 * catches the keys and clones them with their target. Drain stops as soon as a replayed item makes
 * the engine busy again, and the next idle signal resumes it.
 */
#include "ui/InputQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/Engine.h"

namespace tarsel::ui {

InputQueue::InputQueue(Engine& engine, QWidget* window)
    : QObject(window), engine_(engine), window_(window) {
    qApp->installEventFilter(this);
    connect(&engine_, &Engine::busyChanged, this, [this](bool busy) {
        if (!busy) Drain();
    });
}

InputQueue::~InputQueue() {
    qApp->removeEventFilter(this);
}

bool InputQueue::MustWait() const {
    // While Drain replays, replaying_ lets new input run at once instead of queuing behind the
    // items Drain is handing out.
    return engine_.IsBusy() || (!pending_.empty() && !replaying_);
}

void InputQueue::Act(std::function<void()> action) {
    if (MustWait()) {
        pending_.push_back({std::move(action), nullptr, nullptr});
    } else {
        action();
    }
}

void InputQueue::ActNext(std::function<void()> action) {
    // Pushed to the front only while busy; when idle it runs at once, even if other input waits.
    if (engine_.IsBusy()) {
        pending_.push_front({std::move(action), nullptr, nullptr});
    } else {
        action();
    }
}

void InputQueue::Clear() {
    pending_.clear();
}

bool InputQueue::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !MustWait()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !window_ || widget->window() != window_) return false;
    pending_.push_back(
        {{}, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event->clone())), watched});
    return true;
}

void InputQueue::Drain() {
    if (replaying_) return;
    replaying_ = true;
    while (!engine_.IsBusy() && !pending_.empty()) {
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        if (next.action) {
            next.action();
        } else if (QObject* target =
                       next.target ? next.target.data() : QApplication::focusWidget()) {
            QApplication::sendEvent(target, next.key.get());
        }
    }
    replaying_ = false;
}

}  // namespace tarsel::ui
