/*
 * Runs the calculator core on its own QThread. Post queues closures to a parentless worker object
 * that lives on that thread, so jobs run in the order they were posted. The constructor builds the
 * core there as the first queued job. The empty Run that follows keeps the engine busy until the
 * core exists and its first state has reached the window. BeginJob and EndJob count the user's
 * jobs on the window's thread and signal busy only when the count moves between 0 and 1.
 */
#include "ui/Engine.h"

#include <QEventLoop>

#include "platform/CalculationThread.h"
#include "platform/Platform.h"
#include "ui/QtPlatform.h"

namespace tarsel::ui {

Engine::Engine(bool thousandsSeparator, QObject* parent)
    : QObject(parent), platform_(std::make_unique<QtPlatform>(stops_)) {
    // A running program calls this on the calculation thread, so the signal is queued onto this
    // object's thread.
    platform_->SetCloseHandler([this] {
        QMetaObject::invokeMethod(
            this, [this] { emit closeRequested(); }, Qt::QueuedConnection);
    });
    SetPlatform(platform_.get());
    thread_.setObjectName(QStringLiteral("calculation"));
    thread_.setStackSize(static_cast<uint>(kCalculationStackSize));
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    // worker_ has no parent, so that it can be moved; it is deleted once the thread's event loop
    // has finished.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
    Post([this, thousandsSeparator] {
        SetEvaluationNestingLimit(kCalculationNestingLimit);
        core_ = std::make_unique<CalculatorCore>([this] { return stops_.Requested(); },
                                                 thousandsSeparator);
    });
    Run([](CalculatorCore&) {});
}

Engine::~Engine() {
    Stop();
    // The core was made on the calculation thread, and it is released there by a job queued behind
    // the others.
    Post([this] { core_.reset(); });
    thread_.quit();
    thread_.wait();
    SetPlatform(nullptr);
}

void Engine::Run(std::function<void(CalculatorCore&)> work) {
    Run<bool>(
        [work = std::move(work)](CalculatorCore& core) {
            work(core);
            return true;
        },
        {}, this);
}

void Engine::Stop() {
    stops_.Request();
}

void Engine::Post(std::function<void()> job) {
    QMetaObject::invokeMethod(worker_, std::move(job), Qt::QueuedConnection);
}

ViewState Engine::SafeState() {
    try {
        return core_->NewState(pageLevels_.load());
    } catch (const std::exception&) {
        return core_->NewState(0);
    }
}

void Engine::ApplyState(const ViewState& state) {
    state_ = state;
    emit stateChanged();
}

void Engine::WaitUntilIdle() {
    if (!IsBusy()) return;
    // A nested loop keeps handling the window's events until busyChanged(false) arrives.
    QEventLoop loop;
    connect(this, &Engine::busyChanged, &loop, [&loop](bool busy) {
        if (!busy) loop.quit();
    });
    loop.exec();
}

void Engine::BeginJob() {
    if (++outstanding_ == 1) emit busyChanged(true);
}

void Engine::EndJob() {
    if (--outstanding_ == 0) emit busyChanged(false);
}

}  // namespace tarsel::ui
