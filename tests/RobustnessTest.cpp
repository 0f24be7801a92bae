// Random entry lines built from the characters that matter to the parser: whatever
// they hold, a line either runs or fails cleanly with the stack as it was.
#include <random>

#include "Fixture.h"
#include "objects/Archive.h"
#include "parser/Parser.h"

namespace tarsel {
namespace {

using testing::CalculatorTest;

std::string RandomLine(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        " ",      ",",         "'",       "\"",    "(",    ")",        ":",     "<",
        ">",      "<<",        ">>",      "[",     "]",    "{",        "}",     "#",
        "_",      "1",         "2.5",     "-",     "+",    "e",        "E",     "-0",
        ".",      "x",         "k",       "drop",  "dup",  "swap",     "eval",  "sto",
        "rcl",    "purge",     "vars",    "depth", "roll", "pick",     "dupn",  "clear",
        "if",     "then",      "end",     "for",   "next", "->",       "*",     "/",
        "1e308",  "1e-308",    "fix",     "π",     "€",    "#FFh",     "#1b",   "h",
        "d",      "b",         ";",       "(1,2)", "[[",   "]]",       "stws",  "rl",
        "rr",     "r->b",      "b->r",    "neg",   "==",   "<",        "sort",  "type",
        "plr",    "deg",       "dec",     "sin",   "asin", "ln",       "^",     "xroot",
        "!",      "comb",      "perm",    "rnd",   "fp",   "c->r",     "atanh", "acos",
        "mant",   "(0,0)",     "iferr",   "else",  "do",   "until",    "while", "repeat",
        "start",  "step",      "k",       "'k'",   " if ", " then ",   " end ", " for k ",
        " next ", " -> k << ", " >> ",    "get",   "geti", "put",      "puti",  "obj->",
        "->list", "->arry",    "sub",     "repl",  "pos",  "head",     "size",  "->str",
        "->tag",  "{ 1 2 }",   "\"1 2\"", "1_m",   "_°C",  "2_km/h^2", "m^",    "convert",
        "ubase",  "->unit",    "uval",    "1_xyz", "%ch",  "max",      "inv"};
    std::uniform_int_distribution<size_t> count(0, 24), pick(0, pieces.size() - 1);
    std::string line;
    for (size_t n = count(random); n > 0; --n) line += pieces[pick(random)];
    return line;
}

std::vector<std::uint8_t> StackBytes() {
    CArchiveWriter writer;
    writer.WriteItemList(CurrentDoc().Stack());
    return writer.Bytes();
}

TEST_F(CalculatorTest, RandomLinesNeverCorruptTheStack) {
    // Lines may well loop without end: the break key stops them.
    testing::StopAfterPolls platform(20000);
    PlatformScope scope(platform);
    std::mt19937 random(20261212);
    for (int i = 0; i < 3000; ++i) {
        const std::string line = RandomLine(random);
        // The archive bytes, not the texts: a failing line may have changed the display
        // mode before it failed, and modes are no part of what it puts back.
        const std::vector<std::uint8_t> before = StackBytes();
        const std::string error = Run(line);
        if (!error.empty()) {
            EXPECT_EQ(StackBytes(), before) << line;
        }
        if (doc.Depth() > 200) Run("clear");
        EXPECT_TRUE(doc.LocalVariables().IsEmpty());
        EXPECT_EQ(doc.NestingDepth(), 0);
    }
}

// Damaged archives: every read either succeeds or is refused with xArchive.
TEST_F(CalculatorTest, MutatedArchivesAreReadOrRefused) {
    CItemList items;
    ParseObjects(
        u"1 \"text\" { 2 { 'x' } :t: 3 } << 4 + >> 'name' #5h (1,2) [1 2] [[1][2]] 2_m^2/s", items);
    items.Append(items[2]);  // a shared object, referred to by index
    CArchiveWriter writer;
    writer.WriteItemList(items);
    const std::vector<std::uint8_t> original = writer.Bytes();

    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> position(0, original.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), edits(1, 4);
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint8_t> bytes = original;
        for (int n = edits(random); n > 0; --n)
            bytes[position(random)] = static_cast<std::uint8_t>(byte(random));
        if (i % 3 == 0) bytes.resize(position(random));
        CArchiveReader reader(bytes);
        CItemList loaded;
        try {
            reader.ReadItemList(loaded);
            for (const CItem& item : loaded)
                if (item) item->ToText(TextForm::Plain);
        } catch (const xArchive&) {
        }
    }
}

}  // namespace
}  // namespace tarsel
