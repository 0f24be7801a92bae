/*
 * Tests the archive writer and reader against byte layouts written out by hand with ByteBuilder.
 * Store writes an item list, and Load reads it back and requires every byte to be consumed. The
 * expected layouts show the indexing rule: classes and objects share one counter in order of first
 * appearance. A new class is written in full, a later object of a known class refers to it as
 * 0x8000 plus its index, and a repeated object is just its index. Other tests cover string
 * headers, round trips of each object class, the first integer schema, indices beyond the WORD
 * form, and damaged or overly deep archives, which must raise xArchive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ByteBuilder.h"
#include "objects/Archive.h"
#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"
#include "units/RealUnit.h"

namespace tarsel {
namespace {

// Wraps the items in a CObjectList item, so a test can nest lists in one expression.
CItem ListOf(std::vector<CItem> items) {
    return Make<CObjectList>(CItemList(std::move(items)));
}

// The stored bytes begin with a DWORD count of the items, as every expected layout shows.
Bytes Store(const CItemList& items) {
    CArchiveWriter writer;
    writer.WriteItemList(items);
    return writer.Bytes();
}

CItemList Load(const Bytes& bytes) {
    CArchiveReader reader(bytes);
    CItemList items;
    reader.ReadItemList(items);
    // Checking AtEnd makes each round trip fail as well when the reader leaves bytes unread.
    EXPECT_TRUE(reader.AtEnd());
    return items;
}

TEST(ArchiveTest, IndexesFollowFirstAppearance) {
    // A stack holding one list that holds one real: the list takes its index right
    // after its class, before its own fields.
    const Bytes bytes = Store(CItemList({ListOf({CItem::Real(2.5)})}));
    // Index count: CObjectList class 1, the list object 2, CReal class 3, the real 4.
    const Bytes expected = ByteBuilder{}
                               .Dword(1)
                               .NewClass("CObjectList")  // index 1
                               .Dword(1)                 // the list is index 2
                               .NewClass("CReal")        // index 3
                               .Double(2.5)              // the real is index 4
                               .bytes;
    EXPECT_EQ(bytes, expected);

    // A second real refers to CReal by index 3 (0x8000 + 3) and the shared list by index 2.
    const CItem list = ListOf({CItem::Real(1)});
    const Bytes shared = Store(CItemList({list, CItem::Real(7), list}));
    // The count is 3 although the list appears twice: each slot of the stack counts, and the
    // repeat costs only its index WORD.
    const Bytes expectedShared = ByteBuilder{}
                                     .Dword(3)
                                     .NewClass("CObjectList")
                                     .Dword(1)
                                     .NewClass("CReal")
                                     .Double(1)
                                     .Word(0x8003)
                                     .Double(7)
                                     .Word(2)
                                     .bytes;
    EXPECT_EQ(shared, expectedShared);
}

TEST(ArchiveTest, SharedObjectLoadsShared) {
    const CItem list = ListOf({CItem::Real(1)});
    // The same list stored twice must come back as one object, not two equal copies.
    const CItemList loaded = Load(Store(CItemList({list, list})));
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_TRUE(loaded[0].SameObject(loaded[1]));
    // Two references from the loaded list and none left over from the reader.
    EXPECT_EQ(loaded[0]->RefCount(), 2);
}

TEST(ArchiveTest, EmptyHandleIsTwoZeroBytes) {
    CArchiveWriter writer;
    // An empty handle is written as index 0, and reading index 0 gives an empty item back.
    writer.WriteItem({});
    EXPECT_EQ(writer.Bytes(), (Bytes{0x00, 0x00}));
    CArchiveReader reader(writer.Bytes());
    EXPECT_TRUE(reader.ReadItem().IsEmpty());
}

TEST(ArchiveTest, StringHeaders) {
    // Cuts the 2 bytes per UTF-16 character off the end, leaving only the header before the text.
    const auto header = [](size_t length) {
        CArchiveWriter writer;
        writer.WriteString(Text(length, u'x'));
        return Bytes(writer.Bytes().begin(), writer.Bytes().end() - static_cast<long>(2 * length));
    };
    // Wide mark FF FE FF, then the length: 3 fits in one byte; 300 needs the FF escape and the
    // WORD 0x012C; 0xFFFE needs FF, then the WORD escape FFFF, then the DWORD 0x0000FFFE.
    EXPECT_EQ(header(3), (Bytes{0xFF, 0xFE, 0xFF, 0x03}));
    EXPECT_EQ(header(300), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
    EXPECT_EQ(header(0xFFFE), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));

    // Without the wide mark the characters are 8-bit, in code page 1252.
    const Bytes narrow = {0x04, 'a', 0x80, 0xE9, 0x9C};
    // Length byte 4, then four one-byte characters.
    CArchiveReader reader(narrow);
    EXPECT_EQ(reader.ReadString(), u"a\u20AC\u00E9\u0153");
    const Bytes narrowLong = ByteBuilder{}.Byte(0xFF).Word(0x0102).bytes;
    CArchiveReader longReader(narrowLong);
    EXPECT_THROW(longReader.ReadString(), xArchive);  // 258 characters announced, none there
}

TEST(ArchiveTest, EveryClassRoundTrips) {
    CItemList items;
    items.Append(CItem::Real(-0.0));
    // 300 characters forces the escaped WORD length header.
    items.Append(Make<CCharString>(Text(300, u'\u00E9')));
    items.Append(Make<CName>(u"x", true));
    items.Append(Make<CName>(u"v", CItem::Real(3)));
    items.Append(Make<CTag>(u"label", Make<CCharString>(u"t")));
    items.Append(ListOf({CItem::Real(1), ListOf({})}));
    CItemList body;
    body.Append(CItem::Real(1));
    body.Append(Make<CName>(u"+", false));
    items.Append(Make<CProgram>(std::move(body)));
    // A value with the top bit set, so the high DWORD is checked without sign trouble.
    items.Append(Make<CInteger>(0xFEDCBA9876543210));
    items.Append(Make<CComplex>(-1.5, 1e-300));
    items.Append(Make<CVector>(std::vector<double>{1, -2.5, 1e300}));
    // An empty vector must round-trip as well.
    items.Append(Make<CVector>(0));
    items.Append(Make<CMatrix>(2, 3, std::vector<double>{1, 2, 3, 4, 5, 6}));
    items.Append(ParseRealUnit(u"9.81_m/s^2"));

    const CItemList loaded = Load(Store(items));
    ASSERT_EQ(loaded.Count(), items.Count());
    for (size_t i = 0; i < items.Count(); ++i) {
        EXPECT_EQ(loaded[i]->GetClassId(), items[i]->GetClassId());
        EXPECT_EQ(loaded[i]->ToText(TextForm::Plain), items[i]->ToText(TextForm::Plain)) << i;
    }
    EXPECT_TRUE(std::signbit(As<CReal>(loaded[0])->Value()));
    const auto* variable = As<CName>(loaded[3]);
    ASSERT_TRUE(variable && As<CReal>(variable->GetValue()));
    EXPECT_TRUE(variable->IsQuoted());
    // Storing the loaded items again gives the same bytes, so the reader restores everything the
    // writer put out, sharing included.
    EXPECT_EQ(Store(loaded), Store(items));
}

TEST(ArchiveTest, UnitValueRecords) {
    // The value takes its index right after its class; its factors follow in order.
    const CItem value = ParseRealUnit(u"2.5_m^2/s");
    // Stored twice, so the second slot is only the value's index, 2.
    const Bytes bytes = Store(CItemList({value, value}));
    const Bytes expected = ByteBuilder{}
                               .Dword(2)
                               .NewClass("CRealUnit")  // class 1, the value is object 2
                               .Double(2.5)
                               .Dword(2)
                               .NewClass("CSingleUnit")  // class 3, m^2 is object 4
                               .Wide(u"m")
                               .Double(2)
                               .Word(0x8003)  // s^-1 is object 5
                               .Wide(u"s")
                               .Double(-1)
                               .Word(2)  // the same value again
                               .bytes;
    EXPECT_EQ(bytes, expected);

    const CItemList loaded = Load(bytes);
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_TRUE(loaded[0].SameObject(loaded[1]));
    EXPECT_EQ(loaded[0]->ToText(TextForm::Plain), u"2.5_m^2/s");
}

TEST(ArchiveTest, NumberClassRecords) {
    CItemList items;
    // With schema 2 the 64-bit value is written low DWORD first: 0x05060708, then 0x01020304.
    items.Append(Make<CInteger>(0x0102030405060708));
    items.Append(Make<CComplex>(1.0, -2.0));
    items.Append(Make<CVector>(std::vector<double>{3, 4}));
    items.Append(Make<CMatrix>(2, 1, std::vector<double>{5, 6}));
    // Each class appears once here, so all four records start with a full class header and no
    // index references occur.
    const Bytes expected = ByteBuilder{}
                               .Dword(4)
                               .NewClass("CInteger", 2)
                               .Dword(0x05060708)
                               .Dword(0x01020304)
                               .NewClass("CComplex")
                               .Double(1.0)
                               .Double(-2.0)
                               .NewClass("CVector")
                               .Dword(2)
                               .Double(3)
                               .Double(4)
                               .NewClass("CMatrix")
                               .Dword(2)
                               .Dword(1)
                               .Double(5)
                               .Double(6)
                               .bytes;
    EXPECT_EQ(Store(items), expected);
}

TEST(ArchiveTest, FirstFormatIntegersHoldThirtyTwoBits) {
    // Under schema 1 a CInteger is a single DWORD; the second item reuses class 1 through 0x8001
    // and reads 7.
    const CItemList loaded = Load(ByteBuilder{}
                                      .Dword(2)
                                      .NewClass("CInteger", 1)
                                      .Dword(0xDEADBEEF)
                                      .Word(0x8001)
                                      .Dword(7)
                                      .bytes);
    ASSERT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(As<CInteger>(loaded[0])->Value(), 0xDEADBEEFu);
    EXPECT_EQ(As<CInteger>(loaded[1])->Value(), 7u);
}

TEST(ArchiveTest, LongIndexesUseTheEscapeForm) {
    CItemList items;
    // 0x7FFF reals take indices 2 through 0x8000; repeating the last one needs index 0x8000, which
    // the shown tail writes as the escape WORD 0x7FFF followed by a DWORD.
    for (int i = 0; i < 0x7FFF; ++i) items.Append(CItem::Real(i));
    const CItem late = items[0x7FFF - 1];
    items.Append(late);
    const Bytes bytes = Store(items);
    // CReal is index 1, the reals 2..0x8000; the last one is index 0x8000 = escape + DWORD.
    const Bytes tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}));
    const CItemList loaded = Load(bytes);
    // Slot 0x7FFF is the repeat, and slot 0x7FFE is the object it repeats.
    EXPECT_TRUE(loaded[0x7FFF].SameObject(loaded[0x7FFE]));
}

TEST(ArchiveTest, DamagedArchivesAreRefused) {
    const Bytes good = Store(CItemList({ListOf({CItem::Real(1)})}));
    const auto refuses = [](const Bytes& bytes) {
        CArchiveReader reader(bytes);
        CItemList items;
        EXPECT_THROW(reader.ReadItemList(items), xArchive);
    };
    // Every prefix shorter than the full archive must be refused, rather than read as fewer items.
    for (size_t cut = 1; cut < good.size(); ++cut) refuses(Bytes(good.begin(), good.begin() + cut));
    // A class name the reader does not know.
    refuses(ByteBuilder{}.Dword(1).NewClass("CNoSuchThing").bytes);
    // CReal is written with schema 1 elsewhere in these tests; schema 2 is refused.
    refuses(ByteBuilder{}.Dword(1).NewClass("CReal", 2).Double(1).bytes);  // schema mismatch
    // Index 5 refers to an object that has not been read yet.
    refuses(ByteBuilder{}.Dword(1).Word(5).bytes);       // object index never given
    refuses(ByteBuilder{}.Dword(1).Word(0x8001).bytes);  // class index never given
    // Announces about two billion items, with no bytes after the count.
    refuses(ByteBuilder{}.Dword(0x7FFFFFFF).bytes);      // absurd count
    // A list holding itself would make a cycle.
    refuses(ByteBuilder{}.Dword(1).NewClass("CObjectList").Dword(1).Word(2).bytes);
    // A reference from an object to a class entry.
    refuses(ByteBuilder{}.Dword(2).NewClass("CReal").Double(1).Word(1).bytes);
    // Array sizes that are negative or larger than the file.
    refuses(ByteBuilder{}.Dword(1).NewClass("CVector").Dword(0xFFFFFFFF).bytes);
    // The vector announces 0x7FFFFFFF doubles but holds only one.
    refuses(ByteBuilder{}.Dword(1).NewClass("CVector").Dword(0x7FFFFFFF).Double(1).bytes);
    // Rows times columns is far beyond the bytes present and beyond 32 bits.
    refuses(ByteBuilder{}.Dword(1).NewClass("CMatrix").Dword(0x7FFFFFFF).Dword(0x7FFFFFFF).bytes);
    // A column count of 0xFFFFFFFF is negative when read as a signed size.
    refuses(ByteBuilder{}.Dword(1).NewClass("CMatrix").Dword(1).Dword(0xFFFFFFFF).bytes);
    // A matrix without rows or columns: no bytes for a text as long as the row count.
    refuses(ByteBuilder{}.Dword(1).NewClass("CMatrix").Dword(0x2000000).Dword(0).bytes);
    // A matrix with zero rows or zero columns is refused, whatever the other dimension.
    refuses(ByteBuilder{}.Dword(1).NewClass("CMatrix").Dword(0).Dword(3).bytes);
    refuses(ByteBuilder{}.Dword(1).NewClass("CMatrix").Dword(0).Dword(0).bytes);
    // Schema 3 is neither of the integer schemas tested above.
    refuses(ByteBuilder{}.Dword(1).NewClass("CInteger", 3).Dword(1).Dword(0).bytes);
}

// Tagging never puts a tag around a tag, so no chain of tags reaches evaluation, where
// each would be one more level that nothing counts.
TEST(ArchiveTest, TagsAroundTagsKeepTheInnermostObject) {
    // Tag "a" around tag "b" around tag "c" around the string "t"; 0x8001 reuses the CTag class.
    // The loaded result keeps only the outer label and the innermost string.
    const Bytes bytes = ByteBuilder{}
                            .Dword(1)
                            .NewClass("CTag")
                            .Wide(u"a")
                            .Word(0x8001)
                            .Wide(u"b")
                            .Word(0x8001)
                            .Wide(u"c")
                            .NewClass("CCharString")
                            .Wide(u"t")
                            .bytes;
    const CItemList loaded = Load(bytes);
    ASSERT_EQ(loaded.Count(), 1u);
    const auto* tag = As<CTag>(loaded[0]);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetLabel(), u"a");
    const auto* string = As<CCharString>(tag->GetObject());
    ASSERT_TRUE(string);
    EXPECT_EQ(string->GetText(), u"t");
}

TEST(ArchiveTest, DeepNestingIsRefusedNotOverflowed) {
    ByteBuilder deep;
    deep.Dword(1).NewClass("CObjectList").Dword(1);
    // Each step opens another one-item list through class index 1, giving 100,000 nested lists
    // that the reader must reject with xArchive.
    for (int i = 0; i < 100'000; ++i) deep.Word(0x8001).Dword(1);
    CArchiveReader reader(deep.bytes);
    CItemList items;
    EXPECT_THROW(reader.ReadItemList(items), xArchive);
}

}  // namespace
}  // namespace tarsel
