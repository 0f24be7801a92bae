/*
 * Tests the command registry and the dispatch engine. The table that CDocData builds is checked
 * for its count, its order, its names and its HP48 spellings, and every implemented command family
 * is matched against the registered overloads. Fixture tests then run lines and single commands.
 * They check that overloads are tried in registration order with widening steps, that argument
 * errors either leave or consume the stack, that a break request stops a line, and that
 * floating-point flags map to error numbers. A final test checks that the in-place number-function
 * path agrees with the general dispatch path.
 */
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/Families.h"
#include "engine/CommandTable.h"
#include "engine/StringTable.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "platform/Platform.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

TEST(CommandTableTest, RegistryHasEveryCommandInOrder) {
    CDocData doc;
    const CCommandList& commands = doc.Commands();
    // The count and the positions checked here (0, 83, 168, 210) pin the registry's order, so
    // adding or reordering a command changes them.
    ASSERT_EQ(commands.Count(), 211u);
    EXPECT_EQ(commands.At(0).GetName(), u"+");
    EXPECT_EQ(commands.At(83).GetName(), u"i");
    EXPECT_EQ(commands.At(210).GetName(), u"ycol");
    std::set<Text> names;
    // The set keeps one entry per distinct name, so its size equals the count only when no two
    // rows share a name.
    for (size_t i = 0; i < commands.Count(); ++i) names.insert(commands.At(i).GetName());
    EXPECT_EQ(names.size(), 211u) << "command names are unique";

    const CCommandBase& sto = commands.At(168);
    EXPECT_EQ(sto.GetName(), u"sto");
    EXPECT_EQ(sto.GetDescription(), u"Store Object in a Variable");
    EXPECT_EQ(sto.GetCategory(), 2);
    EXPECT_EQ(sto.GetArity(), 2);
    // Arity and whether a result is pushed are independent: sto takes two arguments and pushes
    // nothing, while depth takes none and still pushes.
    EXPECT_FALSE(sto.PushesResult());
    EXPECT_EQ(commands.At(59).GetArity(), 0);  // depth
    EXPECT_TRUE(commands.At(59).PushesResult());
}

TEST(CommandTableTest, Hp48Names) {
    CDocData doc;
    const struct {
        const char16_t* name;
        const char16_t* hp48;
    } cases[] = {{u"drop", u"DROP"},  {u"b->r", u"B\\->R"},     {u"<=", u"\\<="},
                 {u"sum+", u"\\GS+"}, {u"->list", u"\\->LIST"}, {u"%ch", u"%CH"}};
    for (const auto& c : cases) {
        size_t i = 0;
        while (i < doc.Commands().Count() && doc.Commands().At(i).GetName() != c.name) ++i;
        ASSERT_LT(i, doc.Commands().Count()) << ToUtf8(c.name);
        EXPECT_EQ(doc.Commands().At(i).GetHp48Name(), c.hp48);
    }
}

TEST(CommandTableTest, FindIgnoresTheCaseOfAsciiLettersOnly) {
    CDocData doc;
    const CCommandBase* swap = doc.Commands().Find(u"swap");
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(doc.Commands().Find(u"SWAP"), swap);
    EXPECT_EQ(doc.Commands().Find(u"SwAp"), swap);
    // A trailing space defeats the match, so Find does no trimming.
    EXPECT_EQ(doc.Commands().Find(u"swap "), nullptr);
    EXPECT_EQ(doc.Commands().Find(u"B\\->R"), nullptr);  // HP48 names are not command names
}

TEST(CommandTableTest, EveryImplementedOverloadIsBoundToItsRow) {
    CDocData doc;
    for (std::span<const CommandImpl> family : AllCommandFamilies()) {
        for (const CommandImpl& impl : family) {
            const CCommandBase* command = doc.Commands().Find(FromUtf8(impl.name));
            ASSERT_NE(command, nullptr) << impl.name;
            bool bound = false;
            for (const Overload& overload : command->Functions())
                bound |= overload.call == impl.overload.call;
            EXPECT_TRUE(bound) << impl.name << " has an overload the registry does not list";
        }
    }
}

// Every overload of every row has its implementation: no command is missing from this
// build, and none lacks one of its argument forms.
TEST(CommandTableTest, EveryRegisteredOverloadIsImplemented) {
    CDocData doc;
    const std::span<const CommandRow> rows = CommandRegistry();
    ASSERT_EQ(doc.Commands().Count(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view letters = rows[i].overloads;
        // Forms are the space-separated words of the row's overload string: "a b" has one space
        // and gives 2 forms. An empty string still counts as one form.
        const size_t forms =
            letters.empty() ? 1 : 1 + std::count(letters.begin(), letters.end(), ' ');
        EXPECT_EQ(doc.Commands().At(i).Functions().size(), forms)
            << ToUtf8(doc.Commands().At(i).GetName()) << " \"" << letters << '"';
    }
}

TEST_F(CalculatorTest, OverloadsAreTriedInRegistrationOrder) {
    // eval takes a tag as a tag (its own overload) before the any-object overload.
    EXPECT_EQ(Run("5 'x' sto :t: 'x' eval"), "");
    EXPECT_EQ(StackText(), "5");
}

// Test overloads that say which one ran and what they were given.
CItem ComplexPair(const CComplex& a, const CComplex& b) {
    return Make<CCharString>(u"CC " + a.ToText(TextForm::Plain) + b.ToText(TextForm::Plain));
}
CItem IntegerAndReal(const CInteger& a, const CReal& b) {
    return Make<CCharString>(u"IR " + a.ToText(TextForm::Plain) + b.ToText(TextForm::Plain));
}

TEST_F(CalculatorTest, WideningStepsAccumulateUntilAnOverloadFits) {
    // The command t is built locally with two forms, and AddFunction is called complex pair first,
    // then integer and real.
    CCommandBase command(CommandRow{1000, 0, true, "CC IR"}, u"t");
    command.AddFunction(Def<&ComplexPair>("t").overload);
    command.AddFunction(Def<&IntegerAndReal>("t").overload);
    const struct {
        const char* arguments;
        const char* result;
    } cases[] = {
        {"#5h 2", "\"IR #5h2\""},          // exact types first: the integer stays
        {":a: #5h :b: 2", "\"IR #5h2\""},  // tags go in the first step
        {"#5h #2h", "\"CC (5,0)(2,0)\""},  // integer to real to complex
        {"(1,2) 3", "\"CC (1,2)(3,0)\""},  // a real meets a complex
        {":x: (1,2) #3h", "\"CC (1,2)(3,0)\""},
    };
    for (const auto& c : cases) {
        // Clearing before each case leaves the string that the chosen overload pushed as the only
        // item on the stack.
        ASSERT_EQ(Run(std::string("clear ") + c.arguments), "") << c.arguments;
        RunCommand(command);
        EXPECT_EQ(StackText(), c.result) << c.arguments;
    }
    // A string fits neither form at any widening step, so the command throws, and both arguments
    // are consumed even though nothing matched.
    Run("clear \"s\" 1");
    EXPECT_THROW(RunCommand(command), xCommand);
    EXPECT_EQ(doc.Depth(), 0u);
}

TEST_F(CalculatorTest, TooFewArgumentsLeavesTheStackUntouched) {
    Run("1");
    // The handle is kept so that identity, not just value, shows that the failed + left the very
    // object on level 1.
    const CItem before = doc.Level(1);
    const CCommandBase* plus = doc.Commands().Find(u"+");
    try {
        RunCommand(*plus);
        FAIL() << "expected an error";
    } catch (const xCommand& error) {
        EXPECT_EQ(error.GetErrorNumber(), kErrTooFewArguments);
        EXPECT_EQ(error.GetCommandName(), u"+");
    }
    ASSERT_EQ(doc.Depth(), 1u);
    EXPECT_TRUE(doc.Level(1).SameObject(before));
}

TEST_F(CalculatorTest, NoFittingOverloadConsumesTheArguments) {
    doc.Push(Make<CName>(u"x", true));
    doc.Push(CItem::Real(5));
    // The name sits on level 2 and the real on level 1, the reverse of "5 'x' sto", so no overload
    // fits. Unlike too few arguments, this case pops both.
    EXPECT_THROW(RunCommand(*doc.Commands().Find(u"sto")), xCommand);
    EXPECT_EQ(doc.Depth(), 0u);
}

TEST_F(CalculatorTest, BreakRequestStopsBeforeTheCommand) {
    Run("1 2");
    RequestAbort();
    // The failed line leaves the stack as it was before the line, so the 3 is not left behind.
    EXPECT_EQ(Run("3 +"), "+ error:  Calculation stopped at user's request.");
    EXPECT_EQ(StackText(), "1 2");
    EXPECT_EQ(Run("3 +"), "");  // the request was used up
    EXPECT_EQ(StackText(), "1 5");
}

TEST_F(CalculatorTest, FloatingPointFlagsDecideErrors) {
    // 1/3 raises only the inexact flag, which never counts as an error; the same holds for the
    // flag raised by hand at the end.
    EXPECT_EQ(Run("1 3 /"), "");  // inexact only
    const struct {
        int flag;
        int error;
    } cases[] = {{FE_DIVBYZERO, kErrDivisionByZero},
                 {FE_INVALID, kErrInvalidOperation},
                 {FE_OVERFLOW, kErrOverflow},
                 {FE_UNDERFLOW, kErrUnderflow},
                 {FE_DIVBYZERO | FE_OVERFLOW, kErrDivisionByZero}};
    for (const auto& c : cases) {
        std::feraiseexcept(c.flag);
        try {
            CheckFloatingPointStatus();
            ADD_FAILURE() << "flag " << c.flag << " raised no error";
        } catch (const xCommand& error) {
            EXPECT_EQ(error.GetErrorNumber(), c.error);
        }
        // Because the check clears the flags, each case starts clean; a leftover flag would
        // otherwise decide the next case's error.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "the check clears the flags";
    }
    std::feraiseexcept(FE_INEXACT);
    EXPECT_NO_THROW(CheckFloatingPointStatus());
}

// Every command that real arguments run through a number function, in place on the stack,
// answers as its general path does, on reals in and out of the function's domain: the
// same result (a complex one where a callback continues the function), the same error,
// and no error flag left behind.
TEST_F(CalculatorTest, NumberFunctionsAnswerAsTheGeneralPath) {
    // The values cover both signs, signed zero, fractions, and magnitudes near overflow and
    // underflow, so inputs both in and out of each function's domain occur.
    const double values[] = {-8, -1, -0.5, -0.0, 0, 0.5, 1, 2, 3.5, 12, 100, 1e300, -1e300, 1e-300};
    // Runs a command on a fresh stack of reals by either path and renders any error number
    // followed by the full-precision stack. The two paths then compare as one string, and no error
    // flag may stay raised.
    const auto outcome = [&](const CCommandBase& command, std::vector<double> arguments,
                             bool general) {
        doc.Stack().Clear();
        for (const double argument : arguments) doc.Push(CItem::Real(argument));
        std::string text;
        try {
            if (general)
                DispatchCommand(command);
            else
                RunCommand(command);
        } catch (const xCommand& error) {
            text = "error " + std::to_string(error.GetErrorNumber()) + ":";
        }
        for (const CItem& item : doc.Stack()) text += ' ' + ToUtf8(FullPrecisionText(*item));
        EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW), 0)
            << ToUtf8(command.GetName());
        return text;
    };
    int functions = 0;
    for (size_t i = 0; i < doc.Commands().Count(); ++i) {
        const CCommandBase& command = doc.Commands().At(i);
        if (!command.RealFunction() && !command.RealPairFunction()) continue;
        ++functions;
        for (const double a : values) {
            std::vector<std::vector<double>> cases;
            // One-argument functions get each of the 14 values; pair functions get every ordered
            // pair, 14 × 14 = 196 cases per command.
            if (command.RealFunction())
                cases.push_back({a});
            else
                for (const double b : values) cases.push_back({a, b});
            for (const auto& arguments : cases)
                ASSERT_EQ(outcome(command, arguments, false), outcome(command, arguments, true))
                    << ToUtf8(command.GetName()) << " of " << arguments.front() << ' '
                    << arguments.back();
        }
    }
    // Guards against the RealFunction/RealPairFunction filter matching too few commands, which
    // would make the comparison pass vacuously.
    EXPECT_GE(functions, 40);
}

TEST(ErrorTextTest, LinesAndTexts) {
    EXPECT_EQ(ErrorText(1), u"Bad argument type.");
    EXPECT_EQ(ErrorText(5), u"Too few arguments");
    EXPECT_EQ(ErrorText(19), u"Internal Tarsel error.");
    EXPECT_EQ(ErrorText(20), u"Calculation stopped at user's request.");
    // Numbers outside the table, 0 and 21 here, give an empty text.
    EXPECT_EQ(ErrorText(0), u"");
    EXPECT_EQ(ErrorText(21), u"");
    // The command name is upper-cased in front of the error text; with an empty name the line
    // starts with the space.
    EXPECT_EQ(ErrorLine(7, u"sqrt"), u"SQRT error:  Invalid FP operation.");
    EXPECT_EQ(ErrorLine(6, u""), u" error:  Division by zero.");
}

}  // namespace
}  // namespace tarsel
