// Costs of the unit table: loading it at start-up, and converting with it.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace tarsel
