// Control structures: their texts in every form, archive records, the case structure
// (which only documents bring in), the break key in loops, and nesting limits.
#include <cmath>

#include "ByteBuilder.h"
#include "Fixture.h"
#include "objects/Archive.h"
#include "objects/Real.h"
#include "parser/Parser.h"
#include "programs/Conditionals.h"
#include "programs/Loops.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;
using testing::StopAfterPolls;

// The one object a text is parsed into.
CItem ParseOne(std::u16string_view text) {
    // Expects exactly one object. On an empty list it answers an empty CItem, so a caller's
    // ASSERT_TRUE fails instead of indexing past the end.
    CItemList items;
    ParseObjects(text, items);
    EXPECT_EQ(items.Count(), 1u) << ToUtf8(text);
    return items.IsEmpty() ? CItem{} : items[0];
}

// The reals are appended in the order given. Conditions, actions and default clauses are built
// from these one-real lists.
CItemList ListOf(std::initializer_list<double> values) {
    CItemList list;
    for (double value : values) list.Append(CItem::Real(value));
    return list;
}

// An if of the ordinary kind, with a one-real condition, a one-real action and an empty else list.
CItem IfOf(double condition, double action) {
    return Make<CIfProgram>(CIfProgram::kIfKind, ListOf({condition}), ListOf({action}),
                            CItemList{});
}

// case: 0 → "a", 1 → "b", else "c" (as reals 10, 20, 30).
CItem SampleCase(double first, double second) {
    // The clauses are tried in order. For example, SampleCase(0, 1) skips the first clause because
    // 0 is false, runs the second and leaves 20; only when neither is true does the default 30
    // run.
    CItemList clauses;
    clauses.Append(IfOf(first, 10));
    clauses.Append(IfOf(second, 20));
    return Make<CCaseProgram>(std::move(clauses), ListOf({30}));
}

// One source text and the texts expected from it. Plain form is checked against `standard`, since
// the two must agree.
struct TextCase {
    std::u16string_view source;
    std::u16string_view display;
    std::u16string_view standard;
    std::u16string_view hp48;
};

// Each source is parsed, then written in all four forms. Display form puts each clause body on its
// own line, indented by one space. Plain form must equal standard form. Hp48 form uses upper-case
// keywords and backslash spellings for ->, << and >>. The second case shows that an empty else is
// dropped. The ninth shows that a quoted counter name is written unquoted.
TEST_F(CalculatorTest, StructureTextsInEveryForm) {
    const TextCase cases[] = {
        {u"if x 0 > then 1 else 2 end", u"if x 0 > then\n 1\nelse\n 2\nend",
         u"if x 0 > then 1 else 2 end", u"IF x 0 > THEN 1 ELSE 2 END"},
        {u"IF 1 THEN 2 ELSE END", u"if 1 then\n 2\nend", u"if 1 then 2 end", u"IF 1 THEN 2 END"},
        {u"iferr drop then 2 end", u"iferr drop then\n 2\nend", u"iferr drop then 2 end",
         u"IFERR DROP THEN 2 END"},
        {u"if then end", u"if then\n\nend", u"if then end", u"IF THEN END"},
        {u"do 1 + dup until 5 > end", u"do\n 1 + dup\nuntil 5 > end", u"do 1 + dup until 5 > end",
         u"DO 1 + DUP UNTIL 5 > END"},
        {u"while dup 0 > repeat 1 - end", u"while dup 0 > repeat\n 1 -\nend",
         u"while dup 0 > repeat 1 - end", u"WHILE DUP 0 > REPEAT 1 - END"},
        {u"for k k next", u"for k\n k\nnext", u"for k k next", u"FOR k k NEXT"},
        {u"start 7 next", u"start\n 7\nnext", u"start 7 next", u"START 7 NEXT"},
        {u"for 'k' k 4 step", u"for k\n k 4\nstep", u"for k k 4 step", u"FOR k k 4 STEP"},
        {u"start -0.5 step", u"start\n -0.5\nstep", u"start -0.5 step", u"START -0.5 STEP"},
        {u"-> a 'b' << a b + >>", u"-> a 'b' << a b + >>", u"-> a 'b' << a b + >>",
         u"\\-> a 'b' \\<< a b + \\>>"},
        {u"-> << >>", u"-> << >>", u"-> << >>", u"\\-> \\<< \\>>"},
    };
    // Each case must also read back from its plain text as an equal structure, so no form loses a
    // field.
    for (const TextCase& c : cases) {
        const CItem structure = ParseOne(c.source);
        ASSERT_TRUE(structure);
        EXPECT_EQ(structure->ToText(TextForm::Display), c.display) << ToUtf8(c.source);
        EXPECT_EQ(structure->ToText(TextForm::Standard), c.standard) << ToUtf8(c.source);
        EXPECT_EQ(structure->ToText(TextForm::Plain), c.standard) << ToUtf8(c.source);
        EXPECT_EQ(structure->ToText(TextForm::Hp48), c.hp48) << ToUtf8(c.source);
        // The plain text is read back as the same structure.
        EXPECT_TRUE(ParseOne(structure->ToText(TextForm::Plain))->IsEqual(*structure));
    }
    // Inside a program every structure is written in standard form, on one line.
    EXPECT_EQ(ParseOne(u"<< if 1 then 2 else 3 end >>")->ToText(TextForm::Display),
              u"<< if 1 then 2 else 3 end >>");
}

// A case can only be built in code here, so its texts are checked on SampleCase. Display form
// breaks the line only before the final end.
TEST_F(CalculatorTest, CaseAndUnlabelledIfTexts) {
    const CItem structure = SampleCase(0, 1);
    EXPECT_EQ(structure->ToText(TextForm::Standard),
              u"case if 0 then 10 end if 1 then 20 end 30 end");
    EXPECT_EQ(structure->ToText(TextForm::Display),
              u"case if 0 then 10 end if 1 then 20 end 30\nend");
    EXPECT_EQ(structure->ToText(TextForm::Hp48), u"CASE IF 0 THEN 10 END IF 1 THEN 20 END 30 END");
    EXPECT_EQ(static_cast<const CBaseProgram&>(*structure).GetLabel(), u"case");

    // Kind 7 is none of the named kinds. Its text then starts with no keyword, only a blank, and
    // its label is empty, yet it still runs.
    const CItem odd = Make<CIfProgram>(7, ListOf({1}), ListOf({2}), CItemList{});
    EXPECT_EQ(odd->ToText(TextForm::Standard), u" 1 then 2 end");
    EXPECT_EQ(static_cast<const CBaseProgram&>(*odd).GetLabel(), u"");
    // The structure is stored as a variable so that typing its name runs it. An empty answer from
    // Run means the line ran without error.
    doc.StoreVariable(u"odd", odd);
    EXPECT_EQ(Run("odd"), "");  // any other kind runs as "if"
    EXPECT_EQ(StackText(), "2");
}

// The third case shows the default runs when no clause is true. In the fourth, a NaN condition
// counts as true and wins over the later clauses.
TEST_F(CalculatorTest, CaseRunsTheFirstTrueClauseOrTheDefault) {
    const struct {
        double first, second;
        const char* result;
    } cases[] = {{0, 1, "20"}, {1, 1, "10"}, {0, 0, "30"}, {std::nan(""), 0, "10"}};
    for (const auto& c : cases) {
        doc.StoreVariable(u"c", SampleCase(c.first, c.second));
        // "clear" empties the stack first, so the stack text shows only what the case left.
        EXPECT_EQ(Run("clear c"), "");
        EXPECT_EQ(StackText(), c.result);
    }
    // A clause with an empty condition takes its condition from the stack. An empty stack and a
    // string both fail, and the error is named after CASE.
    CItemList clauses;
    clauses.Append(Make<CIfProgram>(CIfProgram::kIfKind, CItemList{}, ListOf({1}), CItemList{}));
    doc.StoreVariable(u"c", Make<CCaseProgram>(std::move(clauses), CItemList{}));
    EXPECT_EQ(Run("clear c"), "CASE error:  Too few arguments");
    EXPECT_EQ(Run("\"s\" c"), "CASE error:  Bad argument type.");
    // A copy runs alike, and equals the original.
    const CItem copy = SampleCase(0, 1)->Clone();
    EXPECT_TRUE(copy->IsEqual(*SampleCase(0, 1)));
    EXPECT_FALSE(copy->IsEqual(*SampleCase(1, 0)));
}

// One program holds every parsed structure kind, and a case is added from code. The reader must
// use up every byte, and the loaded object must keep its class and its plain text.
TEST_F(CalculatorTest, StructuresSurviveTheArchive) {
    CItemList items;
    ParseObjects(
        u"<< if x then 1 else 2 end iferr 3 then end do 4 until 5 end while 6 repeat 7 end "
        u"for k k 0.5 step start 8 next -> a 'b' << a b >> >>",
        items);
    const CItem program = items[0];
    for (const CItem& structure : {program, SampleCase(0, 1)}) {
        CArchiveWriter writer;
        writer.WriteItem(structure);
        CArchiveReader reader(writer.Bytes());
        const CItem loaded = reader.ReadItem();
        EXPECT_TRUE(reader.AtEnd());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetClassId(), structure->GetClassId());
        EXPECT_EQ(loaded->ToText(TextForm::Plain), structure->ToText(TextForm::Plain));
    }
}

// The schema 2 record is a class header, then the kind, a has-step flag, the counter name, the
// step as a double and the body's item count. Here the 2 sits in the step field and the body is
// empty.
TEST_F(CalculatorTest, CountedLoopRecordsOfBothSchemas) {
    CArchiveWriter writer;
    writer.WriteItem(ParseOne(u"for k 2 step"));
    EXPECT_EQ(writer.Bytes(), ByteBuilder{}
                                  .NewClass("CForProgram", 2)
                                  .Dword(0)  // kind: for
                                  .Dword(1)  // has a step
                                  .Wide(u"k")
                                  .Double(2)
                                  .Dword(0)  // empty body
                                  .bytes);

    // The first schema has no step field: the loop counts by 1.
    const Bytes old = ByteBuilder{}
                          .NewClass("CForProgram", 1)
                          .Dword(1)  // kind: start
                          .Dword(0)  // no step
                          .Wide(u"")
                          .Dword(1)  // a body of one real
                          .NewClass("CReal")
                          .Double(7)
                          .bytes;
    // The old record has a start kind, no counter name and a body holding one real 7.
    CArchiveReader reader(old);
    const CItem loop = reader.ReadItem();
    ASSERT_TRUE(As<CForProgram>(loop));
    EXPECT_EQ(loop->ToText(TextForm::Plain), u"start 7 next");
    EXPECT_EQ(As<CForProgram>(loop)->GetStep(), 1.0);
    doc.StoreVariable(u"loop", loop);
    // With the step defaulting to 1, the bounds 1 to 3 give three passes, each pushing 7.
    EXPECT_EQ(Run("1 3 loop"), "");
    EXPECT_EQ(StackText(), "7 7 7");
}

// Records whose fields break what a structure needs to run are refused.
TEST_F(CalculatorTest, StructureRecordsThatCannotRunAreRefused) {
    // The writer stores these damaged objects without complaint. Only the reader refuses them, by
    // throwing xArchive.
    const auto refused = [](const CItem& damaged) {
        CArchiveWriter writer;
        writer.WriteItem(damaged);
        CArchiveReader reader(writer.Bytes());
        EXPECT_THROW(reader.ReadItem(), xArchive) << ToUtf8(damaged->ToText(TextForm::Plain));
    };
    // In the first object a case clause is a real rather than an if. The next two put a real where
    // a local structure's other record holds a program.
    refused(Make<CCaseProgram>(ListOf({1}), CItemList{}));
    refused(Make<CLocalProgram>(CItemList{}, CItem::Real(1)));
    refused(Make<CLocalProgram>(ListOf({1}), Make<CProgram>()));
    // Kind 5 lies outside the named loop kinds.
    refused(Make<CForProgram>(static_cast<CForProgram::Kind>(5), false, 1.0, u"k", CItemList{}));
}

// Each case stops after a set number of polls. The error must name the command that was running,
// and no stack items or local variables may be left. Enclosing iferr structures must not catch the
// stop.
TEST_F(CalculatorTest, TheBreakKeyStopsEveryLoopWhateverTrapsIt) {
    // Stores a program that loops forever, so the iferr cases can stop a loop inside a called
    // program.
    Run("<< do 0 until 0 end >> 'forever' sto");
    const struct {
        const char* line;
        int polls;  // the for loop below polls once for itself, then twice a pass
        const char* error;
    } cases[] = {
        {"do 0 until 0 end", 5000, "DO"},
        {"1 while 1 repeat end", 5000, "WHILE"},
        {"1 1e300 for k next", 5000, "FOR"},
        {"1 1e300 start next", 5000, "START"},
        {"1 1e300 for k 0 drop next", 5000, "FOR"},
        {"1 1e300 for k 0 drop next", 5001, "DROP"},
        {"iferr do until 0 end then 5 end", 5000, "DO"},
        {"iferr forever then 5 end", 5000, "DO"},
        {"iferr iferr forever then 5 end then 6 end", 5000, "DO"},
        {"iferr << forever >> eval then 5 end", 5000, "EVAL"},
    };
    for (const auto& c : cases) {
        // The platform stays installed only until the scope ends with the case.
        StopAfterPolls platform(c.polls);
        PlatformScope scope(platform);
        EXPECT_EQ(Run(c.line),
                  std::string(c.error) + " error:  Calculation stopped at user's request.")
            << c.line;
        // An empty stack shows that no then-clause ran (no 5 or 6) and that the loop bounds were
        // used up.
        EXPECT_EQ(StackText(), "") << c.line;
        // The for counter k must be gone after the stop.
        EXPECT_TRUE(doc.LocalVariables().IsEmpty());
    }
}

// The bounds are pushed as real NaN values directly, not typed as text. A NaN start or end gives a
// for loop no passes, even with a step of -1, while start with a NaN end runs once and leaves 7.
TEST_F(CalculatorTest, BoundsThatAreNotNumbersEndTheLoopQuietly) {
    const double nan = std::nan("");
    const struct {
        double start, end;
        const char* body;
        const char* result;
    } cases[] = {
        {nan, 1, "for k k next", ""},
        {1, nan, "for k k next", ""},
        {1, nan, "start 7 next", "7"},
        {1, nan, "for k k -1 step", ""},
    };
    for (const auto& c : cases) {
        Run("clear");
        doc.Push(CItem::Real(c.start));
        doc.Push(CItem::Real(c.end));
        EXPECT_EQ(Run(c.body), "") << c.body;
        EXPECT_EQ(StackText(), c.result) << c.body;
    }
}

// Joins `count` copies of `piece`; a count of zero or less gives an empty text.
std::string Repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// 10000 nested ifs, 10000 nested for loops and 3000 nested local structures are each refused while
// the line is being read. The empty stack shows that none of them ran in part.
TEST_F(CalculatorTest, DeeplyNestedStructuresFailCleanlyOrRun) {
    const std::string tooDeep = Repeated("if 1 then ", 10000) + "2 " + Repeated("end ", 10000);
    EXPECT_EQ(Run(tooDeep), "INPUT error:  Internal Tarsel error.");
    EXPECT_EQ(Run("<< " + tooDeep + " >>"), "INPUT error:  Internal Tarsel error.");
    EXPECT_EQ(Run(Repeated("1 2 for k ", 10000) + Repeated("next ", 10000)),
              "INPUT error:  Internal Tarsel error.");
    EXPECT_EQ(Run(Repeated("-> << ", 3000) + Repeated(">> ", 3000)),
              "INPUT error:  Internal Tarsel error.");
    EXPECT_EQ(StackText(), "");

    // Structures nested within the limit run, and so do many in a row.
    EXPECT_EQ(Run(Repeated("if 1 then ", 500) + "2 " + Repeated("end ", 500)), "");
    EXPECT_EQ(StackText(), "2");
    // Each of the 10000 iferr structures in a row catches its division by zero and leaves one item
    // on the stack, so depth answers 10000.
    EXPECT_EQ(Run("clear " + Repeated("iferr 1 0 / then 1 end ", 10000) + "depth"), "");
    EXPECT_EQ(doc.Level(1)->ToText(TextForm::Plain), u"10000");
}

}  // namespace
}  // namespace tarsel
