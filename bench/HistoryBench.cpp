// Entry lines on a deep stack: what the undo history costs per line, in time and in
// memory, when the stack holds a million objects or more.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/Execute.h"

namespace tarsel {
namespace {

constexpr std::uint64_t kFullHistory = CDocData::kUndoLimit;

// A document whose stack holds `depth` reals and whose history is full, so that every
// further line also drops the oldest snapshot.
void PrepareDeepDocument(CDocData& doc, std::int64_t depth) {
    doc.ApplyNewDocumentModes();
    for (std::int64_t i = 0; i < depth; ++i) doc.Push(CItem::Real(static_cast<double>(i)));
    doc.ResetHistory();
    for (std::uint64_t i = 1; i < kFullHistory; ++i) ExecuteLine(u"1 +");
}

void CheckLine(benchmark::State& state, const CDocData& doc, std::int64_t depth, int error) {
    if (doc.GetLastErrorNumber() != error || doc.Depth() != static_cast<size_t>(depth))
        state.SkipWithError("unexpected outcome");
}

// A line on level 1: `1 +` with the snapshot that it adds and the oldest one that it
// drops, or a line that fails and so puts the stack back from the newest snapshot.
void LineOnDeepStack(benchmark::State& state, const char16_t* line, int error) {
    const std::int64_t depth = state.range(0);
    CDocData doc;
    PrepareDeepDocument(doc, depth);
    for (auto _ : state) {
        ExecuteLine(line);
        CheckLine(state, doc, depth, error);
    }
}
BENCHMARK_CAPTURE(LineOnDeepStack, Add, u"1 +", 0)
    ->Arg(1)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LineOnDeepStack, Failed, u"1 0 /", int{kErrDivisionByZero})
    ->Arg(1)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// One undo and one redo, each putting a snapshot back into the stack.
void UndoRedoOnDeepStack(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    CDocData doc;
    PrepareDeepDocument(doc, depth);
    for (auto _ : state) {
        Undo();
        Redo();
        CheckLine(state, doc, depth, 0);
    }
}
BENCHMARK(UndoRedoOnDeepStack)->Arg(1)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Building a deep stack with a counted loop, the line's snapshot included.
void BuildDeepStack(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    const std::u16string line = u"1 " + FromUtf8(std::to_string(depth)) + u" for k k next";
    CDocData doc;
    doc.ApplyNewDocumentModes();
    for (auto _ : state) {
        state.PauseTiming();
        doc.Stack().Clear();
        doc.ResetHistory();
        state.ResumeTiming();
        ExecuteLine(line);
        CheckLine(state, doc, depth, 0);
    }
}
BENCHMARK(BuildDeepStack)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;  // ru_maxrss is in KiB
}

// The memory a full history holds on a deep stack: resident memory after the line that
// built the stack (one snapshot), then after 99 more lines (100 snapshots). The peak is
// the whole process's, so each size is best run alone (--benchmark_filter).
void HistoryMemory(benchmark::State& state) {
    const std::int64_t depth = state.range(0);
    const std::u16string build = u"1 " + FromUtf8(std::to_string(depth)) + u" for k k next";
    for (auto _ : state) {
        CDocData doc;
        doc.ApplyNewDocumentModes();
        doc.ResetHistory();
        ExecuteLine(build);
        const double oneLine = ResidentMegabytes();
        for (std::uint64_t i = 1; i < kFullHistory; ++i) ExecuteLine(u"1 +");
        const double fullHistory = ResidentMegabytes();
        CheckLine(state, doc, depth, 0);
        state.counters["MB_one_line"] = oneLine;
        state.counters["MB_100_lines"] = fullHistory;
        state.counters["ratio"] = fullHistory / oneLine;
        state.counters["MB_peak"] = PeakResidentMegabytes();
    }
}
BENCHMARK(HistoryMemory)
    ->Arg(2'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
