// An ordinary program as a user would write it: the solutions of the eight queens problem
// counted by backtracking, with global variables for the board and the count, get and
// put on the board list, while and for loops, if, and one recursive call per row.
// queens.py beside it is the same algorithm in Python, to compare with CPython.
#include <benchmark/benchmark.h>

#include "document/DocData.h"
#include "engine/Execute.h"

namespace tarsel {
namespace {

// safe: can a queen stand in row r, column c, given the queens of the rows above?
constexpr const char16_t* kSafe =
    u"<< -> r c << 1 1 -> ok j <<"
    u"  while ok j r < and repeat"
    u"    b j get dup c == swap c - abs r j - == or"
    u"    if then 0 'ok' sto end"
    u"    j 1 + 'j' sto"
    u"  end ok >> >> >> 'safe' sto";

// place: tries every column of row r and goes on to the next row from each safe one.
constexpr const char16_t* kPlace =
    u"<< -> r <<"
    u"  if r 8 > then n 1 + 'n' sto"
    u"  else 1 8 for c if r c safe then 'b' r c put r 1 + place end next end"
    u">> >> 'place' sto";

void EightQueens(benchmark::State& state) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    ExecuteLine(kSafe);
    ExecuteLine(kPlace);
    for (auto _ : state) {
        ExecuteLine(u"{ 0 0 0 0 0 0 0 0 } 'b' sto 0 'n' sto 1 place n");
        const auto* count = As<CReal>(doc.Level(1));
        if (doc.GetLastErrorNumber() != 0 || !count || count->Value() != 92)
            state.SkipWithError("not the 92 solutions");
        doc.Stack().Clear();
    }
}
BENCHMARK(EightQueens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel
