// Costs of the list commands on long lists.
#include <benchmark/benchmark.h>

#include <random>

#include "document/DocData.h"
#include "engine/CommandTable.h"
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

}  // namespace
}  // namespace tarsel
