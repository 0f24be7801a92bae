// The cost of running one command through the dispatcher, and the heap allocations it
// makes: none, as the result object takes the memory the arguments left.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "document/DocData.h"
#include "engine/CommandTable.h"
#include "objects/Real.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacement of the global allocation functions; GCC cannot see that the
// matching delete below frees what this new allocated.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace tarsel {
namespace {

// One command on real arguments, the arguments pushed afresh for every run.
void RunCommandOnReals(benchmark::State& state, const char16_t* name, int arity) {
    CDocData doc;
    const CCommandBase& command = *doc.Commands().Find(name);
    const CItem a = CItem::Real(1.5), b = CItem::Real(2.25);
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (arity == 2) doc.Push(a);
        doc.Push(b);
        RunCommand(command);
        benchmark::DoNotOptimize(doc.Pop());
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(RunCommandOnReals, Add, u"+", 2);
BENCHMARK_CAPTURE(RunCommandOnReals, Multiply, u"*", 2);
BENCHMARK_CAPTURE(RunCommandOnReals, Sin, u"sin", 1);

void RunCommandSwap(benchmark::State& state) {
    CDocData doc;
    const CCommandBase& swap = *doc.Commands().Find(u"SWAP");
    doc.Push(CItem::Real(1));
    doc.Push(CItem::Real(2));
    const long before = g_allocations.load();
    for (auto _ : state) RunCommand(swap);
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RunCommandSwap);

}  // namespace
}  // namespace tarsel
