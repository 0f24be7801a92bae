// The window's paths at depth: a refill of the stack display (a new state from the
// calculation thread, its page of texts, the repaint), and an entry line typed and entered
// on a deep stack, measured from the key to the repainted display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <memory>

#include "objects/Locale.h"
#include "ui/CommandEdit.h"
#include "ui/Engine.h"
#include "ui/MainFrame.h"
#include "ui/StackDisplay.h"
#include "ui/TarselView.h"
#include "units/UnitDatabase.h"

namespace {

using namespace tarsel::ui;

// Until the calculation thread has answered and the answer is shown.
void WaitIdle(Engine& engine) {
    while (engine.IsBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// A shown main window over a stack of `depth` levels (1, 2, … with level 1 the largest).
class DeepWindow {
public:
    explicit DeepWindow(qint64 depth) : frame_(engine_) {
        frame_.resize(900, 700);
        frame_.show();
        WaitIdle(engine_);
        if (depth > 0) {
            frame_.View().ExecuteText(QStringLiteral("1 %1 for k k next").arg(depth));
            WaitIdle(engine_);
        }
    }
    Engine& TheEngine() { return engine_; }
    CTarselView& View() { return frame_.View(); }
    void Repaint() { frame_.View().StackDisplay()->viewport()->repaint(); }
    // Until the calculation thread has answered, and the display painted with the answer.
    void Settle() {
        WaitIdle(engine_);
        Repaint();
    }

private:
    Engine engine_;
    CMainFrame frame_;
};

// Each path on an empty stack and on one of a million levels, timed by the clock: the work
// is shared with the calculation thread.
void EmptyAndDeep(benchmark::internal::Benchmark* run) {
    run->Arg(0)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
}

void BM_WindowRefill(benchmark::State& state) {
    DeepWindow window(state.range(0));
    for (auto _ : state) {
        // A job that changes nothing still brings a new state and its page.
        window.TheEngine().Run([](CalculatorCore&) {});
        window.Settle();
    }
}
BENCHMARK(BM_WindowRefill)->Apply(EmptyAndDeep);

// The display's own part of a refill: the new state shown and painted.
void BM_StackDisplayRefill(benchmark::State& state) {
    DeepWindow window(state.range(0));
    const ViewState shown = window.TheEngine().State();
    for (auto _ : state) {
        window.View().StackDisplay()->Refill(shown);
        window.Repaint();
    }
}
BENCHMARK(BM_StackDisplayRefill)->Apply(EmptyAndDeep);

void BM_WindowEnterOnePlus(benchmark::State& state) {
    DeepWindow window(state.range(0) + 1);
    CCommandEdit* entry = window.View().EntryLine();
    for (auto _ : state) {
        entry->setText(QStringLiteral("1 +"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(entry, &enter);
        window.Settle();
    }
}
BENCHMARK(BM_WindowEnterOnePlus)->Apply(EmptyAndDeep);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    QApplication application(argc, argv);
    tarsel::SetLocaleCharacters({});
    tarsel::LoadUnitTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
