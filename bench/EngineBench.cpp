// End-to-end costs of the calculation core.
#include <benchmark/benchmark.h>

#include "document/DocData.h"
#include "engine/Execute.h"
#include "parser/Parser.h"
#include "platform/CalculationThread.h"

namespace tarsel {
namespace {

void EntryLineAdd(benchmark::State& state) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    for (auto _ : state) {
        ExecuteLine(u"1 2 +");
        doc.Stack().Clear();
    }
}
BENCHMARK(EntryLineAdd);

// `count` numbers between `open` and `close`, as a user would type them.
std::u16string NumberSequence(std::u16string_view open, int count, std::u16string_view close) {
    std::u16string text(open);
    for (int i = 0; i < count; ++i)
        text += u" " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u".25";
    return text += close;
}

void SplitNumbers(benchmark::State& state, std::u16string_view open, std::u16string_view close) {
    CDocData doc;
    const std::u16string text = NumberSequence(open, static_cast<int>(state.range(0)), close);
    for (auto _ : state) {
        CItemList items;
        SplitObjects(text, items);
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(SplitNumbers, List, u"{", u" }")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SplitNumbers, Vector, u"[", u"]")
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel

namespace tarsel {
namespace {

// A stored program of 1,000 additions, run by its name: the cost of the item rule
// (command lookup, dispatch, result) per object of a program.
void ProgramOfAdditions(benchmark::State& state) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    std::u16string body = u"<< 0";
    for (int i = 0; i < 1000; ++i) body += u" 1 +";
    ExecuteLine(body + u" >> 'adds' sto");
    for (auto _ : state) {
        ExecuteLine(u"adds drop");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(ProgramOfAdditions)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarsel

namespace tarsel {
namespace {

// The sum loop of a stored program, run end to end by its name: one million passes of
// the abort poll, the counter's lookup, `+` and the counter's increment. With range(0)
// other local variables bound around the loop, which each pass must not copy.
void CountedLoopOfAMillion(benchmark::State& state) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    std::u16string values;
    std::u16string names;
    for (int i = 0; i < state.range(0); ++i) {
        values += u" 0";
        names += u" v" + FromUtf8(std::to_string(i));
    }
    ExecuteLine(u"<< " + values + u" ->" + names +
                u" << 0 1 1000000 for k k + next >> >> 'sum' sto");
    for (auto _ : state) {
        ExecuteLine(u"sum drop");
        if (doc.GetLastErrorNumber() != 0) state.SkipWithError("the loop failed");
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(CountedLoopOfAMillion)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel

namespace tarsel {
namespace {

// A recursion as deep as a calculation thread allows: `line` either comes back up
// normally (the 2n levels of n calls of a countdown) or ends in error 19 at the limit
// and unwinds through every level, catching and passing on the error at each program.
void RecursionToTheCalculationLimit(benchmark::State& state, const char16_t* program,
                                    const char16_t* line, int error) {
    RunOnCalculationThread([&] {
        CDocData doc;
        doc.ApplyNewDocumentModes();
        doc.ResetHistory();
        ExecuteLine(program);
        const std::u16string calls = FromUtf8(std::to_string(kCalculationNestingLimit / 2));
        for (auto _ : state) {
            ExecuteLine(calls + u" 'n' sto " + line);
            if (doc.GetLastErrorNumber() != error) state.SkipWithError("unexpected outcome");
        }
        state.counters["levels"] = kCalculationNestingLimit;
    });
}
BENCHMARK_CAPTURE(RecursionToTheCalculationLimit, Returning,
                  u"<< n 1 - 'n' sto if n 0 > then r end >> 'r' sto", u"r", 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecursionToTheCalculationLimit, ErrorAtTheLimit, u"<< r >> 'r' sto", u"r",
                  int{kErrInternal})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
