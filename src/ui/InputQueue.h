// What the user does while a calculation runs waits here and takes effect afterwards, in
// the order it was done, as it would behind a busy message loop: typed keys and the
// actions of menus, buttons and the key pad alike. So "12+" typed during a long line
// enters 12 and adds, after the line.
#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

class QKeyEvent;

namespace tarsel::ui {

class Engine;

class InputQueue : public QObject {
    Q_OBJECT

public:
    // Holds back the keys typed into `window` (and its docked bars) while `engine` is busy.
    InputQueue(Engine& engine, QWidget* window);
    ~InputQueue() override;

    // Runs `action` now, or, while a calculation runs or earlier input waits, after it.
    void Act(std::function<void()> action);
    // A follow-up of the action now running: it runs before anything that waits.
    void ActNext(std::function<void()> action);
    // Drops what waits (a stop).
    void Clear();
    bool IsEmpty() const { return pending_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pending {
        std::function<void()> action;
        std::unique_ptr<QKeyEvent> key;  // or a key, for the widget it was typed into
        QPointer<QObject> target;
    };
    bool MustWait() const;
    void Drain();

    Engine& engine_;
    QPointer<QWidget> window_;
    std::deque<Pending> pending_;
    bool replaying_ = false;
};

}  // namespace tarsel::ui
