// Evaluation nesting on the main thread and on a calculation thread.
#include <string>

#include "Fixture.h"
#include "platform/CalculationThread.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

struct ThreadCase {
    const char* where;
    void (*run)(const std::function<void()>& task);
    int limit;
};

void OnThisThread(const std::function<void()>& task) {
    task();
}

// The calculation thread comes first: raising its limit must leave the main thread's.
const ThreadCase kThreads[] = {
    {"calculation thread", &RunTaskOnCalculationThread, kCalculationNestingLimit},
    {"main thread", &OnThisThread, kMaxNesting},
};

// Each call of `r` is two levels, the program and its conditional, and the deepest
// conditional runs nothing: n calls nest 2n deep. Evaluating the call from a program
// adds the one level more.
TEST_F(CalculatorTest, RecursionGoesExactlyAsDeepAsTheThreadAllows) {
    Run("<< n 1 - 'n' sto if n 0 > then r end >> 'r' sto 7");
    for (const ThreadCase& thread : kThreads) {
        SCOPED_TRACE(thread.where);
        ASSERT_EQ(thread.limit % 2, 0);
        const std::string calls = std::to_string(thread.limit / 2) + " 'n' sto ";
        thread.run([&] {
            EXPECT_EQ(EvaluationNestingLimit(), thread.limit);
            EXPECT_EQ(Run(calls + "r n"), "");
            EXPECT_EQ(StackText(), "7 0");
            Run("drop");
            EXPECT_EQ(Run(calls + "<< r >> eval"), "EVAL error:  Internal Tarsel error.");
            EXPECT_EQ(StackText(), "7");
            EXPECT_EQ(doc.NestingDepth(), 0);
        });
    }
}

TEST(CalculationThread, AnswersTheResultAndPassesOnExceptions) {
    EXPECT_EQ(RunOnCalculationThread([] { return std::string("done"); }), "done");
    EXPECT_THROW(RunOnCalculationThread([] { throw xCommand(kErrInternal); }), xCommand);
}

}  // namespace
}  // namespace tarsel
