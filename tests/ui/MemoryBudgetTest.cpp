// A runaway line under a small memory budget ends with error 19 while the window lives on.
#include <sys/resource.h>

#include "WindowFixture.h"
#include "platform/MemoryBudget.h"

namespace tarsel::ui::testing {
namespace {

// The fixture reads the process's address-space limit when it is built and sets it back when it is
// torn down, so the budget a test sets with LimitMemory does not stay on for the tests that run
// after it in the same process.
class MemoryBudgetTest : public WindowTest {
protected:
    MemoryBudgetTest() { getrlimit(RLIMIT_AS, &previous_); }
    ~MemoryBudgetTest() override { setrlimit(RLIMIT_AS, &previous_); }

private:
    rlimit previous_{};
};

TEST_F(MemoryBudgetTest, RunawayLineFailsAndTheWindowGoesOn) {
    // The budget is 64 << 20 bytes, that is 64 MiB (67,108,864 bytes); when LimitMemory reports
    // false, the test is skipped instead of running without a cap.
    if (!LimitMemory(std::uint64_t{64} << 20, kWindowMemoryHeadroom))
        GTEST_SKIP() << "sanitizers reserve address space of their own; no limit is set";
    Enter(QStringLiteral("1 2"));
    const QString runaway = QStringLiteral("1 1000000000 for k k next");
    Enter(runaway);
    EXPECT_EQ(Status(), QStringLiteral("FOR error:  Internal Tarsel error."));
    // The stack still holds what was there before the runaway line, and the failed line stays in
    // the entry; the "+" that follows shows the window still computes and the status returns to
    // the idle prompt.
    EXPECT_EQ(Stack(), (QStringList{"1", "2"}));
    EXPECT_EQ(Entry()->text(), runaway);
    Enter(QStringLiteral("+"));
    EXPECT_EQ(Stack(), QStringList{"3"});
    EXPECT_EQ(Status(), QStringLiteral("For Help, press F1"));
}

}  // namespace
}  // namespace tarsel::ui::testing
