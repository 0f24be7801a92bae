// List and element commands beyond what a script shows: limits on how deeply the
// objects they build may nest, and the stability of sort on many elements.
#include <random>

#include "Fixture.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

// A line that wraps a list nested 999 deep twice more, the second time with the
// command under test.
struct Wrapping {
    std::string line;
    std::string name;  // the command's name in the error line
};

class NestingTest : public CalculatorTest, public ::testing::WithParamInterface<Wrapping> {};

TEST_P(NestingTest, CommandsRefuseObjectsNestedTooDeeply) {
    ASSERT_EQ(Run("7 1 999 start 1 ->list next"), "");
    const std::string deep = StackText();

    EXPECT_EQ(Run(GetParam().line), GetParam().name + " error:  Internal Tarsel error.");
    EXPECT_EQ(StackText(), deep);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NestingTest,
    ::testing::Values(
        Wrapping{"1 ->list 1 ->list", "->LIST"}, Wrapping{"'t' ->tag { } swap +", "+"},
        Wrapping{"'t' ->tag { } +", "+"}, Wrapping{"1 ->list 't' ->tag", "->TAG"},
        Wrapping{"1 ->list { 0 } 1 rot put", "PUT"}, Wrapping{"1 ->list { 0 } 1 rot puti", "PUTI"},
        // The same on lists that change in place.
        Wrapping{"'t' ->tag { } 0 + swap +", "+"}, Wrapping{"1 ->list { 0 } 0 + 1 rot put", "PUT"},
        Wrapping{"1 ->list { 0 } 0 + 'l' sto 'l' 1 rot put", "PUT"},
        // And on the copy a change makes of a list that the stack shares.
        Wrapping{"1 ->list dup 0 + 1 ->list", "->LIST"}));

// A list that held the deepest element nests less once that element is replaced in place:
// it can be wrapped as deeply again.
TEST_F(CalculatorTest, AListChangedInPlaceNestsAsItsElements) {
    EXPECT_EQ(Run("7 1 999 start 1 ->list next { 0 } 0 + 1 rot put 1 0 put "
                  "1 999 start 1 ->list next"),
              "");
    EXPECT_EQ(doc.Level(1)->GetNesting(), 1000);
}

// The lists and strings a line changes in place were the undo history's too: undo and
// redo give them back as each line left them.
TEST_F(CalculatorTest, ChangesInPlaceLeaveTheHistoryAlone) {
    for (const char* line :
         {"{ 1 2 } 3 + \"a\" \"b\" +", "\"c\" + swap 4 + swap", "swap 1 9 put swap"})
        ASSERT_EQ(Run(line), "");
    EXPECT_EQ(StackText(), "{ 9 2 3 4 } \"abc\"");
    Undo();
    EXPECT_EQ(StackText(), "{ 1 2 3 4 } \"abc\"");
    Undo();
    EXPECT_EQ(StackText(), "{ 1 2 3 } \"ab\"");
    Redo();
    Redo();
    EXPECT_EQ(StackText(), "{ 9 2 3 4 } \"abc\"");
}

// Keys with many repeats, each tagged with its first position: after the sort the keys
// ascend and equal keys keep their positions in order.
TEST_F(CalculatorTest, SortKeepsTheOrderOfEqualElements) {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> key(0, 9);
    std::string line = "{";
    for (int i = 0; i < 2000; ++i)
        line += " { " + std::to_string(key(random)) + " " + std::to_string(i) + " }";
    ASSERT_EQ(Run(line + " } sort"), "");

    const auto* sorted = As<CObjectList>(doc.Level(1));
    ASSERT_NE(sorted, nullptr);
    ASSERT_EQ(sorted->Items().Count(), 2000u);
    double lastKey = -1, lastPosition = -1;
    for (const CItem& pair : sorted->Items()) {
        const CItemList& fields = As<CObjectList>(pair)->Items();
        const double k = As<CReal>(fields[0])->Value(), position = As<CReal>(fields[1])->Value();
        ASSERT_GE(k, lastKey);
        if (k == lastKey) {
            ASSERT_GT(position, lastPosition);
        }
        lastKey = k;
        lastPosition = position;
    }
}

}  // namespace
}  // namespace tarsel
