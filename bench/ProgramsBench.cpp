// Ordinary programs beside EightQueens, in the shapes users write them: recursion through
// "->", loops on what a program was given on the stack, ifte on reals and on programs, a
// list in a global variable and one in a local, strings, complex numbers and vectors.
// programs.py beside it runs the same algorithms in Python under the same names, to set
// each against CPython:
//   python3 bench/programs.py
//   build/bench/tarsel_bench --benchmark_filter=OrdinaryProgram
#include <benchmark/benchmark.h>

#include <cmath>

#include "document/DocData.h"
#include "engine/Execute.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

struct OrdinaryProgram {
    const char16_t* definitions;  // run once, before the timing
    const char16_t* line;         // the timed entry line
    double result;                // the real it leaves on level 1
};

void RunOrdinaryProgram(benchmark::State& state, OrdinaryProgram program) {
    CDocData doc;
    doc.ApplyNewDocumentModes();
    doc.ResetHistory();
    ExecuteLine(program.definitions);
    for (auto _ : state) {
        ExecuteLine(program.line);
        const auto* result = doc.Depth() > 0 ? As<CReal>(doc.Level(1)) : nullptr;
        if (doc.GetLastErrorNumber() != 0 || !result ||
            std::fabs(result->Value() - program.result) > 1e-9 * std::fabs(program.result)) {
            state.SkipWithError("not the result of the algorithm");
            break;
        }
        doc.Stack().Clear();
    }
}

#define TARSEL_ORDINARY(name, ...)                                            \
    BENCHMARK_CAPTURE(RunOrdinaryProgram, name, OrdinaryProgram{__VA_ARGS__}) \
        ->Name("OrdinaryProgram/" #name)                                      \
        ->Unit(benchmark::kMillisecond)

// fib(20), recursive, its argument a local.
TARSEL_ORDINARY(Fib, u"<< -> n << if n 2 < then n else n 1 - fib n 2 - fib + end >> >> 'fib' sto",
                u"20 fib", 6765);
// The Collatz steps of 1 to 3000, a while loop storing into its local.
TARSEL_ORDINARY(Collatz,
                u"<< -> n << 0 while n 1 > repeat 1 + if n 2 mod then n 3 * 1 + else n 2 / end "
                u"'n' sto end >> >> 'steps' sto",
                u"0 1 3000 for k k steps + next", 215063);
// Euclid's gcd of every pair from 1 to 60.
TARSEL_ORDINARY(Gcd,
                u"<< -> a b << while b 0 > repeat a b mod b 'a' sto 'b' sto end a >> >> 'g' sto",
                u"0 1 60 for x 1 60 for y x y g + next next", 10160);
// Twenty Newton steps towards the square root of each of 1 to 1000, on the stack.
TARSEL_ORDINARY(Newton, u"<< -> a << a 1 20 start a over / + 2 / next >> >> 'nsqrt' sto",
                u"0 1 1000 for k k nsqrt + next", 21097.455887480734);
// A program that works on the two reals it is given on the stack, called from the line.
TARSEL_ORDINARY(StackArguments, u"<< do 1 + swap 1 + swap until dup 10000 >= end >> 'du' sto",
                u"0 0 du", 10000);
// A program of stack commands called in a loop.
TARSEL_ORDINARY(StackProgram, u"<< dup * swap dup * + >> 'h' sto", u"0 1 10000 for k k k h + next",
                666766670000);
// ifte choosing between reals, and between programs.
TARSEL_ORDINARY(IfteOnReals, u"", u"<< 0 1 10000 for k k 3 mod 0 == k 0 ifte + next >> eval",
                16668333);
TARSEL_ORDINARY(IfteOfPrograms, u"",
                u"<< 0 1 10000 for k k 3 mod 0 == << k >> << 0 >> ifte + next >> eval", 16668333);
// The same with the if structure.
TARSEL_ORDINARY(IfThenElse, u"",
                u"<< 0 1 10000 for k if k 3 mod 0 == then k else 0 end + next >> eval", 16668333);
// A list built in a global variable, one element at a time.
TARSEL_ORDINARY(GlobalList, u"", u"<< { } 'L' sto 1 2000 for k L k + 'L' sto next L size >> eval",
                2000);
// The sum of a list of 2000 reals that a program is given, its elements taken by
// position from its local.
TARSEL_ORDINARY(LocalList,
                u"<< -> l << 0 1 l size for k l k get + next >> >> 'lsum' sto "
                u"1 2000 for k k next 2000 ->list 'big' sto",
                u"big lsum", 2001000);
// A string built from the numbers 1 to 2000.
TARSEL_ORDINARY(Strings, u"", u"<< \"\" 1 2000 for k k ->str + next size >> eval", 6893);
// Sums of complex numbers and of vectors.
TARSEL_ORDINARY(Complex, u"", u"<< (0,0) 1 5000 for k (1,2) k * + next re >> eval", 12502500);
TARSEL_ORDINARY(Vector, u"", u"<< [ 0 0 0 ] 1 5000 for k [ 1 2 3 ] k * + next abs >> eval",
                46780071.4781412);

}  // namespace
}  // namespace tarsel
