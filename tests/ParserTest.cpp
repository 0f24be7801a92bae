/*
 * Tests the parser's four jobs: SplitObjects turns text into objects, ParseToken sorts single
 * pieces into names, numbers, dropped pieces or syntax errors, ParseObjects joins tags to what
 * follows them, and KeywordCode maps names and objects to codes. Describe and Split reduce a split
 * to one comparable string of class ids and plain text, so each case is a single string compare.
 * The locale test changes shared settings and puts them back before it ends.
 */
#include "Fixture.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "parser/Parser.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

// Objects of a split as "class:plain text" words.
std::string Describe(const CItemList& items) {
    std::string text;
    for (const CItem& item : items) {
        // The separator goes only between objects, so an empty or all-blank text yields "", as the
        // "   " and "" cases expect.
        if (!text.empty()) text += " | ";
        // The class id is written as its integer, which is why the cases below build their
        // expectations from the same casts.
        text += std::to_string(static_cast<int>(item->GetClassId())) + ":" +
                ToUtf8(item->ToText(TextForm::Plain));
    }
    return text;
}

std::string Split(const std::u16string& text) {
    // A fresh list each time, so no object of an earlier case leaks into the next description.
    CItemList items;
    SplitObjects(text, items);
    return Describe(items);
}

TEST_F(CalculatorTest, SplitObjectsCases) {
    const auto real = std::to_string(static_cast<int>(ClassId::Real));
    const auto name = std::to_string(static_cast<int>(ClassId::Name));
    const auto list = std::to_string(static_cast<int>(ClassId::ObjectList));
    const auto program = std::to_string(static_cast<int>(ClassId::Program));
    const auto string = std::to_string(static_cast<int>(ClassId::CharString));
    const auto tag = std::to_string(static_cast<int>(ClassId::Tag));
    const struct {
        const char16_t* text;
        std::string objects;
    } cases[] = {
        {u"1 2 +", real + ":1 | " + real + ":2 | " + name + ":+"},
        {u"1,2", real + ":1 | " + real + ":2"},
        {u"   ", ""},
        {u"", ""},
        {u"\"a  b\"", string + ":\"a  b\""},
        {u"<< 1 < 2 >>", program + ":<< 1 < 2 >>"},
        {u"<<1 2>>3", program + ":<< 1 2 >> | " + real + ":3"},
        {u"{ 1 { 2 3 } }", list + ":{ 1 { 2 3 } }"},
        {u":a:5", tag + "::a:  | " + real + ":5"},  // a bare tag, joined later
        {u"<< 1 2", program + ":<< 1 2 >>"},
        {u"2'x'", real + ":2 | " + name + ":'x'"},
        {u"a<=b", name + ":a | " + name + ":<=b"},
        {u"< 1", name + ":< | " + real + ":1"},
        {u"{ 'x}'y'", list + ":{ 'x' } | " + name + ":'y'"},  // quotes do not hide braces
    };
    // The source text is streamed on failure so the failing case can be told apart in the loop.
    for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.objects) << ToUtf8(c.text);
    EXPECT_THROW(Split(u"1\t2"), xCommand);  // only blanks and list separators separate pieces
}

TEST_F(CalculatorTest, ClassificationOfPieces) {
    const struct {
        const char16_t* piece;
        const char* kind;  // "name", "number", "dropped" or "error"
    } cases[] = {
        {u"x", "name"},      {u"x2", "name"},    {u"e", "name"},      {u"π", "name"},
        {u"+", "name"},      {u"!", "name"},     {u"<=", "name"},     {u"->", "name"},
        {u"-x", "name"},     {u"+5", "name"},    {u"%ch", "name"},    {u"5", "number"},
        {u"-5", "number"},   {u".5", "number"},  {u"-.5", "number"},  {u"1e5", "number"},
        {u"1E-3", "number"}, {u"1+2", "number"}, {u"?", "dropped"},   {u"~", "dropped"},
        {u"*2", "dropped"},  {u"!x", "dropped"}, {u"a#b", "dropped"}, {u"2x", "error"},
        {u"x_", "error"},
    };
    for (const auto& c : cases) {
        std::string kind;
        try {
            const CItem item = ParseToken(c.piece);
            // A null item is a dropped piece; the name check runs before the number check, and any
            // other class becomes "other", which matches no expected kind and fails.
            kind = !item             ? "dropped"
                   : As<CName>(item) ? "name"
                   : As<CReal>(item) ? "number"
                                     : "other";
        } catch (const xCommand& error) {
            // Only a syntax error counts as "error"; an xCommand with another number fails here,
            // although the kind is still recorded.
            EXPECT_EQ(error.GetErrorNumber(), kErrInvalidSyntax) << ToUtf8(c.piece);
            kind = "error";
        }
        EXPECT_EQ(kind, c.kind) << ToUtf8(c.piece);
    }
}

TEST_F(CalculatorTest, LocaleSeparators) {
    SetLocaleCharacters({u',', u';', u'.'});
    // With these characters the comma stays inside "1,5" and the semicolon separates, giving two
    // reals; "0" is the class id the test expects for both.
    EXPECT_EQ(Split(u"1,5;2"), "0:1,5 | 0:2");
    EXPECT_THROW(Split(u"1.5"), xCommand);
    // Clears the characters set above so later tests do not run with them.
    SetLocaleCharacters({});
}

TEST_F(CalculatorTest, LongListsParse) {
    std::u16string text = u"{";
    for (int i = 0; i < 100'000; ++i) text += u" 1.5";
    text += u" }";
    CItemList items;
    SplitObjects(text, items);
    // ASSERT rather than EXPECT, so the next line never indexes an empty list.
    ASSERT_EQ(items.Count(), 1u);
    EXPECT_EQ(As<CObjectList>(items[0])->Items().Count(), 100'000u);
}

TEST_F(CalculatorTest, TagsJoinTheirObjects) {
    CItemList items;
    ParseObjects(u":a: :b: 1 2 :c: << 3 >>", items);
    // Two tags in a row still give three objects, not four.
    ASSERT_EQ(items.Count(), 3u);
    const auto* a = As<CTag>(items[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetLabel(), u"a");
    EXPECT_EQ(a->ToText(TextForm::Plain), u":a: 1");  // a tag never tags a tag
    EXPECT_EQ(items[2]->ToText(TextForm::Plain), u":c: << 3 >>");

    CItemList dangling;
    // A tag with nothing after it has no object to join and must throw.
    EXPECT_THROW(ParseObjects(u"1 :a:", dangling), xCommand);
}

TEST_F(CalculatorTest, KeywordsIgnoreCase) {
    const auto code = [](const char16_t* text, bool quoted = false) {
        return KeywordCode(Make<CName>(text, quoted));
    };
    EXPECT_EQ(code(u"if"), 1);
    EXPECT_EQ(code(u"IF"), 1);
    // Case is ignored and quoting does not matter: the quoted "Then" still gets its code.
    EXPECT_EQ(code(u"Then", true), 2);
    EXPECT_EQ(code(u"iferr"), 14);
    EXPECT_EQ(code(u"->"), 15);
    EXPECT_EQ(code(u"case"), 13);
    // "iff" starts with "if" but gets 0, so a keyword must match the whole name.
    EXPECT_EQ(code(u"iff"), 0);
    EXPECT_EQ(KeywordCode(Make<CProgram>()), 16);
    // A tag with no object gets its own code, while one that holds a real gets 0 like any other
    // non-keyword.
    EXPECT_EQ(KeywordCode(Make<CTag>(u"t", CItem{})), 17);
    EXPECT_EQ(KeywordCode(Make<CTag>(u"t", CItem::Real(1))), 0);
    EXPECT_EQ(KeywordCode(CItem::Real(1)), 0);
}

}  // namespace
}  // namespace tarsel
