// The matrix commands whose work grows fastest with the size: the determinant and the
// inverse by cofactor expansion, and the solution of a linear system through the inverse.
// Each runs end to end as an entry line on a fixed pseudo-random matrix and on the
// identity, whose zeros take as long as any other numbers.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "document/DocData.h"
#include "engine/Execute.h"
#include "objects/Array.h"

namespace tarsel {
namespace {

enum class Fill { Random, Identity };

CItem SquareMatrix(int n, Fill fill) {
    std::mt19937 random(1993);
    std::uniform_int_distribution<int> digits(-999, 999);
    std::vector<double> elements(static_cast<size_t>(n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            elements[static_cast<size_t>(i * n + j)] =
                fill == Fill::Random ? digits(random) / 100.0 : (i == j ? 1.0 : 0.0);
    return Make<CMatrix>(n, n, std::move(elements));
}

// Runs `line` on a stack that holds the right-hand side b (a vector of ones) and the
// matrix; the line must leave the stack as it found it.
void MatrixLine(benchmark::State& state, Fill fill, std::u16string_view line) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    const int n = static_cast<int>(state.range(0));
    doc.Push(Make<CVector>(std::vector<double>(static_cast<size_t>(n), 1.0)));
    doc.Push(SquareMatrix(n, fill));
    doc.ResetHistory();
    for (auto _ : state) {
        ExecuteLine(line);
        if (doc.GetLastErrorNumber() != 0) state.SkipWithError("the command failed");
    }
}

BENCHMARK_CAPTURE(MatrixLine, Det, Fill::Random, u"dup det drop")
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatrixLine, DetOfIdentity, Fill::Identity, u"dup det drop")
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatrixLine, Inv, Fill::Random, u"dup inv drop")
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatrixLine, InvOfIdentity, Fill::Identity, u"dup inv drop")
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatrixLine, Solve, Fill::Random, u"dup2 / drop")
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);
// The largest size the expansion takes.
BENCHMARK_CAPTURE(MatrixLine, Inv, Fill::Random, u"dup inv drop")
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
