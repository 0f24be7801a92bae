// Costs of the list commands on long lists.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "document/DocData.h"
#include "engine/CommandTable.h"
#include "engine/Execute.h"
#include "objects/ObjectList.h"

namespace tarsel {
namespace {

// `sort` of range(0) random reals, through the command runner.
void SortReals(benchmark::State& state) {
    CDocData doc;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    CItemList reals;
    for (int64_t i = 0; i < state.range(0); ++i) reals.Append(CItem::Real(value(random)));
    const CItem list = Make<CObjectList>(std::move(reals));
    const CCommandBase& sort = *doc.Commands().Find(u"sort");
    for (auto _ : state) {
        doc.Push(list);
        RunCommand(sort);
        doc.Stack().Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SortReals)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A program's loop over range(0) elements, as an entry line: the time per element stays
// the same from ten thousand elements to a hundred thousand when the list changes in
// place, and grows with the length when each step copies it.
void RunLoopLine(benchmark::State& state, const std::string& line) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    const Text text = FromUtf8(line);
    for (auto _ : state) {
        ExecuteLine(text);
        if (doc.GetLastErrorNumber() != 0 || doc.Depth() != 1)
            state.SkipWithError("the loop failed");
        doc.Stack().Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// `+` appending to the list on the stack.
void ListBuiltByAppending(benchmark::State& state) {
    RunLoopLine(state, "{ } 1 " + std::to_string(state.range(0)) + " for k k + next");
}
BENCHMARK(ListBuiltByAppending)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// `put` through the name of a global variable that holds the list.
void ListFilledThroughItsName(benchmark::State& state) {
    const std::string n = std::to_string(state.range(0));
    RunLoopLine(state, "1 " + n + " for k 0 next " + n + " ->list 'l' sto 1 " + n +
                           " for k 'l' k k put next l");
}
BENCHMARK(ListFilledThroughItsName)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
