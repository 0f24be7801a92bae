// Costs of the unit table: loading it at start-up, and converting with it.
#include <benchmark/benchmark.h>

#include <string>

#include "document/DocData.h"
#include "engine/CommandTable.h"
#include "resources/Resources.h"
#include "units/RealUnit.h"
#include "units/UnitDatabase.h"

namespace tarsel {
namespace {

// Decoding and parsing the whole table text into a fresh table.
void LoadUnitTableText(benchmark::State& state) {
    for (auto _ : state) {
        CUnitDatabase units;
        units.Load(UnitTableResource());
        benchmark::DoNotOptimize(units.GetCount());
    }
}
BENCHMARK(LoadUnitTableText)->Unit(benchmark::kMicrosecond);

// `convert` of a prefixed compound unit, through the command runner.
void ConvertPressure(benchmark::State& state) {
    LoadUnitTable();
    CDocData doc;
    const CItem value = ParseRealUnit(u"3_kN/cm^2");
    const CItem target = ParseRealUnit(u"1_psi");
    const CCommandBase& convert = *doc.Commands().Find(u"convert");
    for (auto _ : state) {
        doc.Push(value);
        doc.Push(target);
        RunCommand(convert);
        doc.Stack().Clear();
    }
}
BENCHMARK(ConvertPressure)->Unit(benchmark::kMicrosecond);

// `*` of two unit values with range(0) different factors, as only a file can hold: merging
// the factors by name must not cost the square of their number.
void MultiplyManyFactors(benchmark::State& state) {
    CDocData doc;
    CItemList factors;
    for (int64_t i = 0; i < state.range(0); ++i)
        factors.Append(Make<CSingleUnit>(u"u" + FromUtf8(std::to_string(i)), 1.0));
    const CItem value = Make<CRealUnit>(2.0, std::move(factors));
    const CCommandBase& multiply = *doc.Commands().Find(u"*");
    for (auto _ : state) {
        doc.Push(value);
        doc.Push(value);
        RunCommand(multiply);
        doc.Stack().Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MultiplyManyFactors)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
