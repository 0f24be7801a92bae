/*
 * Memory limits are checked from three sides: size texts are parsed into byte counts, the
 * --memory-limit option turns a size into an optional limit or an error message, and the default
 * budget is bounded by half the physical memory. A fixture then runs calculator lines under a 64
 * MiB address-space limit, which it sets in SetUp and restores from the value it saved on
 * construction. Runaway lines must fail without disturbing the stack, and the next line must still
 * run.
 */
#include "platform/MemoryBudget.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "Fixture.h"
#include "cli/Options.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

// Suffixes K, M, G and T match in either case. 8388608T is 2^23 · 2^40 = 2^63 and is accepted,
// while one more terabyte is refused. Zero, signs, fractions, blanks, a trailing B and a P suffix
// are all refused.
TEST(MemoryBudget, SizesAreBytesOrPowersOf1024) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> size;
    } cases[] = {
        {"1048576", 1048576},
        {"300M", std::uint64_t{300} << 20},
        {"2G", std::uint64_t{2} << 30},
        {"2g", std::uint64_t{2} << 30},
        {"64k", std::uint64_t{64} << 10},
        {"8388608T", std::uint64_t{1} << 63},
        {"8388609T", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"0", std::nullopt},
        {"0M", std::nullopt},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"-1M", std::nullopt},
        {"+1M", std::nullopt},
        {"1.5G", std::nullopt},
        {"10MB", std::nullopt},
        {"1P", std::nullopt},
        {" 1M", std::nullopt},
        {"1M ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseMemorySize(c.text), c.size) << c.text;
}

TEST(MemoryBudget, CliOptionTakesASize) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::uint64_t> limit;
        std::string error;
    } cases[] = {
        {{"--memory-limit", "300M"}, std::uint64_t{300} << 20, ""},
        {{"--memory-limit=2G"}, std::uint64_t{2} << 30, ""},
        {{}, std::nullopt, ""},
        {{"--memory-limit", "2 G"},
         std::nullopt,
         "--memory-limit takes a size such as 300M or 2G, not '2 G'"},
        {{"--memory-limit"}, std::nullopt, "--memory-limit needs a size"},
    };
    for (const auto& c : cases) {
        const cli::ParseResult parsed = cli::ParseOptions(c.arguments);
        EXPECT_EQ(parsed.options.memoryLimit, c.limit);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(MemoryBudget, DefaultIsHalfOfThePhysicalMemoryAtMost) {
    // Physical bytes are the page count times the page size.
    const std::uint64_t physical =
        static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    EXPECT_GT(DefaultMemoryBudget(), 0u);
    EXPECT_LE(DefaultMemoryBudget(), physical / 2);
}

// Runs the test's lines under a small budget, then lifts it again for the tests after it
// in the same process.
class MemoryBudgetTest : public CalculatorTest {
protected:
    // The current address-space limit is saved before SetUp lowers it, and the destructor restores
    // it for later tests in the process.
    MemoryBudgetTest() { getrlimit(RLIMIT_AS, &previous_); }
    ~MemoryBudgetTest() override { setrlimit(RLIMIT_AS, &previous_); }

    void SetUp() override {
        // 64 << 20 is 67,108,864 bytes. LimitMemory reports false when no limit is set, and the
        // test is then skipped.
        if (!LimitMemory(std::uint64_t{64} << 20))
            GTEST_SKIP() << "sanitizers reserve address space of their own; no limit is set";
    }

private:
    rlimit previous_{};
};

// A line that grows without end fails under the name of the structure or command that was
// running, with the stack as before and what completed before it kept; the next line
// finds the memory free again.
TEST_F(MemoryBudgetTest, LineThatOutgrowsTheBudgetFailsAndTheNextOneRuns) {
    ASSERT_EQ(Run("1 2"), "");
    const struct {
        const char* line;
        const char* error;
    } runaways[] = {
        {"7 'x' sto 1 1000000000 for k k next", "FOR error:  Internal Tarsel error."},
        {"\"ab\" 1 64 start dup + next", "+ error:  Internal Tarsel error."},
        {"{ 1 } 1 64 start dup + next", "+ error:  Internal Tarsel error."},
    };
    for (const auto& runaway : runaways) {
        EXPECT_EQ(Run(runaway.line), runaway.error) << runaway.line;
        EXPECT_EQ(StackText(), "1 2");
        // This adds 1 + 2 = 3, then the 7 stored in x by the first runaway line, giving 10. The
        // store made before the failure was kept.
        EXPECT_EQ(Run("+ x +"), "");
        EXPECT_EQ(StackText(), "10");
        // The stack is reset to "1 2" for the next runaway line.
        ASSERT_EQ(Run("drop 1 2"), "");
    }
}

}  // namespace
}  // namespace tarsel
