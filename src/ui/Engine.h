// The calculation thread and the window's way to it. Jobs run there one at a time, in the
// order they were given, with a large stack; their answers come back on the window's
// thread as plain data. The window never waits for a job, so it never freezes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "ui/CalculatorCore.h"
#include "ui/StopSignal.h"
#include "ui/ViewState.h"

namespace tarsel::ui {

class QtPlatform;

class Engine : public QObject {
    Q_OBJECT

public:
    // Starts the thread with a new, empty document (grouping the digits of its numbers
    // as `thousandsSeparator` says) and installs the window's platform.
    explicit Engine(bool thousandsSeparator = false, QObject* parent = nullptr);
    // Stops what runs, then ends the thread (the document is released there).
    ~Engine() override;

    // A job of the user's: the engine is busy until it has ended, and the state is new
    // when `done` gets its answer. `done` runs only while `receiver` lives, and not at
    // all when a stop skipped the job before it started.
    template <class R>
    void Run(std::function<R(CalculatorCore&)> work, std::function<void(const R&)> done,
             QObject* receiver);
    void Run(std::function<void(CalculatorCore&)> work);

    // A question that changes nothing (page texts, variable names): never busy, never
    // skipped; `done` runs only while `receiver` lives.
    template <class R>
    void Query(std::function<R(CalculatorCore&)> work, std::function<void(const R&)> done,
               QObject* receiver);

    bool IsBusy() const { return outstanding_ > 0; }
    // Returns once no job of the user's is left, the window's events handled meanwhile.
    void WaitUntilIdle();
    const ViewState& State() const { return state_; }
    // How many levels each new state brings along for the stack display.
    void SetPageLevels(int levels) { pageLevels_.store(levels); }

    // Ends the running job at its next poll (error 20) and skips the jobs still waiting.
    void Stop();
    QtPlatform& Platform() { return *platform_; }

signals:
    void busyChanged(bool busy);
    void stateChanged();
    // A running program asked to close the window (`off`).
    void closeRequested();

private:
    // Runs `job` on the calculation thread.
    void Post(std::function<void()> job);
    // Calculation thread: the state after a job (without its page when there is no memory
    // left to make one).
    ViewState SafeState();
    void ApplyState(const ViewState& state);
    void BeginJob();
    void EndJob();

    StopSignal stops_;
    std::unique_ptr<QtPlatform> platform_;
    QThread thread_;
    QObject* worker_ = nullptr;             // lives on the calculation thread
    std::unique_ptr<CalculatorCore> core_;  // made, used and released on that thread only
    std::atomic<int> pageLevels_{64};
    int outstanding_ = 0;
    ViewState state_;
};

template <class R>
void Engine::Run(std::function<R(CalculatorCore&)> work, std::function<void(const R&)> done,
                 QObject* receiver) {
    const quint64 stops = stops_.Count();
    BeginJob();
    Post([this, stops, work = std::move(work), done = std::move(done),
          receiver = QPointer(receiver)] {
        std::optional<R> result;
        if (stops_.Count() == stops) {
            stops_.Begin(stops);
            try {
                result = work(*core_);
            } catch (const std::exception&) {
                // Only running out of memory gets here; the job has failed as a whole.
            }
        }
        ViewState state = SafeState();
        QMetaObject::invokeMethod(
            this,
            [this, state = std::move(state), result = std::move(result), done, receiver] {
                ApplyState(state);
                if (result && done && receiver) done(*result);
                EndJob();
            },
            Qt::QueuedConnection);
    });
}

template <class R>
void Engine::Query(std::function<R(CalculatorCore&)> work, std::function<void(const R&)> done,
                   QObject* receiver) {
    Post([this, work = std::move(work), done = std::move(done), receiver = QPointer(receiver)] {
        std::optional<R> result;
        try {
            result = work(*core_);
        } catch (const std::exception&) {
        }
        if (!result) return;
        QMetaObject::invokeMethod(
            this,
            [result = std::move(*result), done, receiver] {
                if (receiver) done(result);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tarsel::ui
