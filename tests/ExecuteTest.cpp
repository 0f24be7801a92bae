/*
 * Tests the per-line undo history through the calculator fixture. Each successful Run adds a stack
 * snapshot, Undo and Redo move between snapshots, and a failing line restores the stack without
 * adding one. Restored stacks are checked object by object, the history is capped at a hundred
 * snapshots, and a new or failing line discards redo levels. Other tests check that variables sit
 * outside the history, that locals end with the line, and that parse errors and hostile input end
 * in error text.
 */
#include "Fixture.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

TEST_F(CalculatorTest, UndoAndRedoMoveThroughTheHistory) {
    EXPECT_FALSE(CanUndo());
    Run("1 2 +");
    EXPECT_EQ(StackText(), "3");
    ASSERT_TRUE(CanUndo());
    Undo();
    EXPECT_EQ(StackText(), "");
    EXPECT_TRUE(CanRedo());
    Redo();
    EXPECT_EQ(StackText(), "3");
    EXPECT_FALSE(CanRedo());
}

TEST_F(CalculatorTest, FailedLineAddsNoLevelAndRestoresTheStack) {
    Run("5");
    const CItem five = doc.Level(1);
    EXPECT_EQ(Run("1 0 /"), "/ error:  Division by zero.");
    EXPECT_EQ(doc.GetLastErrorNumber(), 6);
    EXPECT_EQ(doc.GetLastErrorName(), u"/");
    // The two snapshots are the starting empty stack and the stack after "5"; the failed line
    // added none.
    EXPECT_EQ(doc.SnapshotCount(), 2u);
    ASSERT_EQ(doc.Depth(), 1u);
    EXPECT_TRUE(doc.Level(1).SameObject(five));  // handles come back, not copies
    Run("6");
    EXPECT_EQ(doc.GetLastErrorNumber(), 0);
}

TEST_F(CalculatorTest, NewLineDiscardsUndoneLevels) {
    Run("1");
    Run("2");
    Run("3");
    Undo();
    Undo();
    EXPECT_EQ(StackText(), "1");
    Run("5");
    EXPECT_EQ(StackText(), "1 5");
    EXPECT_FALSE(CanRedo());
    Undo();
    EXPECT_EQ(StackText(), "1");
}

TEST_F(CalculatorTest, FailingLineAfterUndoDropsTheRedoLevel) {
    Run("1");
    Run("2");
    Undo();
    // From the stack "1", the second drop has no argument, so the line fails, "1" comes back and
    // the redo level for "2" is gone.
    EXPECT_NE(Run("drop drop"), "");
    EXPECT_FALSE(CanRedo());
    EXPECT_EQ(StackText(), "1");
}

TEST_F(CalculatorTest, HistoryKeepsAHundredLevels) {
    for (int i = 0; i < 150; ++i) Run("1");
    EXPECT_EQ(doc.SnapshotCount(), 100u);
    int undos = 0;
    while (CanUndo()) {
        Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 99);
    // With 100 snapshots kept, 99 undos reach the oldest one, whose stack holds 150 − 99 = 51
    // ones.
    EXPECT_EQ(doc.Depth(), 51u);
}

// Snapshots of a stack deep enough to span several blocks of its tree, changed at the top,
// deep inside and all over by the lines, come back object for object.
TEST_F(CalculatorTest, UndoAndRedoWalkADeepStackBackAndForth) {
    const auto handles = [&] { return std::vector<CItem>(doc.Stack().begin(), doc.Stack().end()); };
    // Builds 5000 levels, 1 to 5000, deep enough to span several blocks of the stack's tree.
    Run("1 5000 for k k next");
    std::vector<std::vector<CItem>> states{handles()};
    const char* const lines[] = {
        "1 +",   "swap",      "1000 roll", "2500 rolld", "drop",
        "7 8 9", "300 dropn", "1 0 /",     "40 dupn",    "depth ->list obj-> drop"};
    for (int i = 0; i < 130; ++i) {
        // Only successful lines make snapshots, so only their states are recorded; "1 0 /" always
        // fails and is skipped. With 130 lines against a cap of 100, the oldest states fall out of
        // the history.
        if (Run(lines[i % std::size(lines)]).empty()) states.push_back(handles());
    }
    // The stack at undo position p, 1 = newest.
    const auto expectPosition = [&](size_t position) {
        // Counts back from the newest entry, so position 1 is the last recorded state.
        const std::vector<CItem>& expected = states[states.size() - position];
        ASSERT_EQ(doc.Depth(), expected.size()) << "position " << position;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(doc.Stack()[i].SameObject(expected[i])) << "position " << position;
    };
    ASSERT_EQ(doc.SnapshotCount(), 100u);
    expectPosition(1);
    for (size_t position = 2; position <= 100; ++position) {
        Undo();
        expectPosition(position);
    }
    EXPECT_FALSE(CanUndo());
    for (size_t position = 99; position >= 1; --position) {
        Redo();
        expectPosition(position);
    }
    EXPECT_FALSE(CanRedo());
}

TEST_F(CalculatorTest, UndoDoesNotRestoreVariables) {
    Run("5 'x' sto");
    Undo();
    // Undo rolls back only the stack, so x stays bound.
    EXPECT_TRUE(doc.FindVariable(u"x"));
}

TEST_F(CalculatorTest, SnapshotsShareObjectsWithTheStack) {
    Run("1 2");
    Run("drop");
    Undo();
    const CItem two = doc.Level(1);
    Redo();
    Undo();
    // After a redo and another undo, level 1 is the same object, so snapshots hold handles rather
    // than copies.
    EXPECT_TRUE(doc.Level(1).SameObject(two));
}

// The first command of a line works on the stack that the line's snapshot shares; a
// command that changes its arguments where they stand must not reach the snapshot.
TEST_F(CalculatorTest, CommandsWorkingInPlaceLeaveTheSnapshotsAlone) {
    Run("1 2 3");
    Run("+");
    Run("swap");
    Run("neg");
    Run("2 rolld");
    EXPECT_EQ(StackText(), "-1 5");
    // The expected states step back from neg, swap, + and the first line. A neg that changed the
    // shared 1 in place would show "-1" where "5 1" is expected.
    for (const char* before : {"5 -1", "5 1", "1 5", "1 2 3"}) {
        Undo();
        EXPECT_EQ(StackText(), before);
    }
}

TEST_F(CalculatorTest, LocalsAreGoneAfterTheLine) {
    // A local bound outside any line is cleared once the next line ends, even when that line
    // fails.
    doc.BindLocal(u"k", CItem::Real(1));
    EXPECT_TRUE(doc.FindVariable(u"k"));
    Run("1 0 /");
    EXPECT_TRUE(doc.LocalVariables().IsEmpty());
    EXPECT_FALSE(doc.FindVariable(u"k"));
}

TEST_F(CalculatorTest, ParseErrorsRunNothing) {
    Run("7 'x' sto");
    // The whole line is parsed before anything runs, so neither + nor sto happens and x keeps 7.
    EXPECT_EQ(Run("1 2 + 8 'x' sto 'a b'"), "INPUT error:  Invalid syntax.");
    EXPECT_EQ(doc.GetLastErrorName(), u"Input");
    EXPECT_EQ(StackText(), "");
    EXPECT_DOUBLE_EQ(As<CReal>(doc.FindVariable(u"x"))->Value(), 7);
}

TEST_F(CalculatorTest, HostileLinesEndInErrorsNotCrashes) {
    const std::string braces(100'000, '{');
    // 100,000 unmatched braces end as an input error with the internal-error text rather than a
    // crash; 50,000 "<<" do the same.
    EXPECT_EQ(Run(braces), "INPUT error:  Internal Tarsel error.");
    std::string programs;
    for (int i = 0; i < 50'000; ++i) programs += "<< ";
    EXPECT_EQ(Run(programs), "INPUT error:  Internal Tarsel error.");
    EXPECT_EQ(Run(std::string(100'000, '"')), "");
    EXPECT_EQ(Run(std::string(100'000, ':')), "INPUT error:  Invalid syntax.");
    // The 100,000 quotes pair into 50,000 empty strings, each shown as two quote characters with
    // one space between: 50,000 × 2 + 49,999. The failed colon line left them as they were.
    EXPECT_EQ(StackText().size(), 50'000u * 2 + 49'999u);  // the quotes make 50,000 empty strings
}

TEST_F(CalculatorTest, ModerateNestingWorks) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "{ ";
    // Two hundred nested lists parse and run, leaving one nested list on the stack.
    EXPECT_EQ(Run(text + "1"), "");
    EXPECT_EQ(doc.Depth(), 1u);
}

}  // namespace
}  // namespace tarsel
