/*
 * Tests program objects: how parsed programs compare and print, how errors are labelled, how names
 * inside programs follow changes to variables, even across documents, and how runaway recursion
 * and PopCondition behave. Most cases go through the CalculatorTest fixture, where Run returns an
 * empty string on success or the error text, and StackText shows the stack.
 */
#include <cmath>

#include "Fixture.h"
#include "objects/Real.h"
#include "parser/Parser.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

// Each call parses anew, so the two sides of every comparison are separate objects.
CItem ProgramOf(const char16_t* text) {
    return ParseProgram(text);
}

TEST_F(CalculatorTest, ProgramsCompareByFullPrecisionText) {
    EXPECT_TRUE(ProgramOf(u"<< 1 2 + >>")->IsEqual(*ProgramOf(u"<<1    2 +>>")));
    EXPECT_FALSE(ProgramOf(u"<< 1 2 + >>")->IsEqual(*ProgramOf(u"<< 1 2 - >>")));
    // The display mode must not make different programs equal.
    Run("0 fix");
    EXPECT_FALSE(ProgramOf(u"<< 1.4 >>")->IsEqual(*ProgramOf(u"<< 1.2 >>")));
    EXPECT_FALSE(
        ProgramOf(u"<< 1 2 for k 1.4 step >>")->IsEqual(*ProgramOf(u"<< 1 2 for k 1.2 step >>")));
    Run("8 stws");
    // With the word size set by "8 stws", #100h and #0h could show alike, yet the programs must
    // stay unequal.
    EXPECT_FALSE(
        ProgramOf(u"<< if #100h then end >>")->IsEqual(*ProgramOf(u"<< if #0h then end >>")));
    EXPECT_EQ(ProgramOf(u"<< 1.4 >>")->ToText(TextForm::Plain), u"<< 1. >>");
    // A program holding only 1 is still not equal to the real 1.
    EXPECT_FALSE(ProgramOf(u"<< 1 >>")->IsEqual(*CItem::Real(1)));
    // Programs have no order, so IsLess throws instead of returning false.
    EXPECT_THROW(ProgramOf(u"<< 1 >>")->IsLess(*ProgramOf(u"<< 2 >>")), xCommand);
}

TEST_F(CalculatorTest, ProgramTexts) {
    const CItem program = ProgramOf(u"<< 1 'drop' swap { 2 } >>");
    EXPECT_EQ(program->ToText(TextForm::Plain), u"<< 1 'drop' swap { 2 } >>");
    // Only known command names are upper-cased: drop becomes DROP, while the name qq stays
    // lowercase in the next case.
    EXPECT_EQ(program->ToText(TextForm::Hp48), u"\\<< 1 'DROP' SWAP { 2 } \\>>");
    // An empty program still shows one space between its delimiters.
    EXPECT_EQ(ProgramOf(u"<<>>")->ToText(TextForm::Display), u"<< >>");
    EXPECT_EQ(ProgramOf(u"<< 'qq' QQ >>")->ToText(TextForm::Hp48), u"\\<< 'qq' QQ \\>>");
}

TEST_F(CalculatorTest, ErrorsAreLabelledByTheOutermostRunner) {
    Run("<< \"a\" 1 + >> 'bad' sto");
    // Run directly, the error names the failing command; run through eval, it names EVAL.
    EXPECT_EQ(Run("bad"), "+ error:  Bad argument type.");
    EXPECT_EQ(Run("'bad' eval"), "EVAL error:  Bad argument type.");
}

TEST_F(CalculatorTest, ProgramsMayReplaceTheirOwnVariable) {
    Run("<< 5 'p' sto 6 >> 'p' sto");
    // The first p stores 5 over itself and still finishes by pushing 6; the second p then finds 5.
    EXPECT_EQ(Run("p p"), "");
    EXPECT_EQ(StackText(), "6 5");
}

// A program's names remember the variable they found; every change of the variable lists
// must reach them: a new value in place, a moved or purged entry, a local that shadows
// the global, the locals a "->" found put back, and a store into a local older than the
// "->" running.
TEST_F(CalculatorTest, NamesInProgramsSeeEveryChangeOfTheVariables) {
    Run("<< x >> 'p' sto 5 'x' sto");
    const struct {
        const char* line;
        const char* stack;
    } cases[] = {
        {"p", "5"},
        {"7 'x' sto p", "7"},
        {"6 'y' sto 8 'x' sto p", "8"},
        {"9 -> x << p >> p", "9 8"},
        {"1 3 for x p next p", "1 2 3 8"},
        {"'x' purge p", "'x'"},
        {"1 -> x << -> << p 5 'x' sto p >> p >>", "1 5 1"},
        {"2 'x' sto p 'p' rcl clvar eval", "2 'x'"},
    };
    for (const auto& c : cases) {
        Run("clear");
        // The stack is cleared first, so each expected stack comes from its own line alone.
        EXPECT_EQ(Run(c.line), "") << c.line;
        EXPECT_EQ(StackText(), c.stack) << c.line;
    }
}

// The same program object run under another document looks its names up there.
TEST(VariableLookupTest, ANameRemembersNothingAcrossDocuments) {
    CItem program;
    {
        CDocData first;
        first.ResetHistory();
        ExecuteLine(u"<< x >> 1 'x' sto");
        // The program object is kept before the first document goes away.
        program = first.Level(1);
        EvaluateTopOfStack();
        EXPECT_EQ(As<CReal>(first.Level(1))->Value(), 1);
    }
    CDocData second;
    second.ResetHistory();
    ExecuteLine(u"2 'x' sto");
    second.Push(program);
    EvaluateTopOfStack();
    EXPECT_EQ(As<CReal>(second.Level(1))->Value(), 2);
}

TEST_F(CalculatorTest, RunawayRecursionEndsInAnError) {
    Run("<< r >> 'r' sto");
    // Both forms must fail with an error rather than crash, and afterwards the nesting depth must
    // be back at 0 and a plain sum must still work.
    EXPECT_EQ(Run("r"), "<< >> error:  Internal Tarsel error.");
    Run("<< 'r2' eval >> 'r2' sto");
    EXPECT_EQ(Run("r2"), "EVAL error:  Internal Tarsel error.");
    EXPECT_EQ(doc.NestingDepth(), 0);
    EXPECT_EQ(Run("1 2 +"), "");
}

TEST_F(CalculatorTest, PopConditionRules) {
    EXPECT_THROW(PopCondition(), xCommand);
    doc.Push(Make<CProgram>());
    try {
        // A program is not a condition, so this must throw Bad argument type and leave the program
        // on the stack.
        PopCondition();
        ADD_FAILURE();
    } catch (const xCommand& error) {
        EXPECT_EQ(error.GetErrorNumber(), kErrBadArgumentType);
    }
    EXPECT_EQ(doc.Depth(), 1u);  // the object stays
    doc.Push(CItem::Real(0));
    // Only zero is false: -2 and even NaN count as true.
    EXPECT_FALSE(PopCondition());
    doc.Push(CItem::Real(-2));
    EXPECT_TRUE(PopCondition());
    doc.Push(CItem::Real(std::nan("")));
    EXPECT_TRUE(PopCondition());
}

}  // namespace
}  // namespace tarsel
