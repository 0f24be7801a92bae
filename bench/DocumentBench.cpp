// Saving and opening a document whose stack holds a million reals, through the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "document/TarselDoc.h"

namespace tarsel {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kReals = 1'000'000;

// A name in the temporary folder with a random number in it, so two runs at once are unlikely to
// share a file.
fs::path BenchFile() {
    return fs::temp_directory_path() /
           ("tarsel-bench-" + std::to_string(std::random_device{}()) + ".TRS");
}

void FillStack(CTarselDoc& document) {
    // The fixed seed makes every fill push the same million values, drawn from -1e6 up to 1e6.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (int64_t i = 0; i < kReals; ++i) document.Data().Push(CItem::Real(value(random)));
}

void SaveMillionReals(benchmark::State& state) {
    CTarselDoc document;
    FillStack(document);
    const fs::path file = BenchFile();
    for (auto _ : state) {
        // Save answers a value that tests true when it fails.
        if (document.Save(file)) state.SkipWithError("the save failed");
    }
    state.SetItemsProcessed(state.iterations() * kReals);
    fs::remove(file);
}
BENCHMARK(SaveMillionReals)->Unit(benchmark::kMillisecond);

void OpenMillionReals(benchmark::State& state) {
    const fs::path file = BenchFile();
    {
        CTarselDoc document;
        FillStack(document);
        if (document.Save(file)) state.SkipWithError("the save failed");
    }
    CTarselDoc document;
    for (auto _ : state) {
        if (document.Open(file)) state.SkipWithError("the open failed");
        // Opening into the same document each pass must replace its stack: one that added to it
        // would fail here on the second pass.
        if (document.Data().Depth() != kReals) state.SkipWithError("reals missing");
    }
    state.SetItemsProcessed(state.iterations() * kReals);
    fs::remove(file);
}
BENCHMARK(OpenMillionReals)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
