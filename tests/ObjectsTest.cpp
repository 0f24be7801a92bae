/*
 * Objects and their handles are tested directly, without running lines. A CCounted object counts
 * its live instances in g_alive to show exactly when the last handle, or an owning list, releases
 * it. Further tests pin down MakeUnique's copy-on-share behaviour, the equality and ordering rules
 * for reals, strings, names, tags, lists, integers, complexes and arrays, integer formatting and
 * parsing by base and word size, and the bounds on array element access. Each test that reads
 * g_alive resets it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fixture.h"
#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {
namespace {

using testing::ErrorOf;

// Counts live instances to see exactly when objects die.
int g_alive = 0;
// This object borrows CReal's class record, stores and loads nothing, and clones into a new
// counted instance.
class CCounted final : public CBaseStackObject {
public:
    CCounted() : CBaseStackObject(ClassId::SingleUnit) { ++g_alive; }
    ~CCounted() override { --g_alive; }
    const ClassRecord& GetClassRecord() const override { return CReal::kRecord; }
    void Store(CArchiveWriter&) const override {}
    void Load(CArchiveReader&, int) override {}
    CItem Clone() const override { return Make<CCounted>(); }
    Text ToText(TextForm) const override { return u"counted"; }
};

TEST(ItemTest, LastHandleDestroysTheObject) {
    g_alive = 0;
    CItem first = Make<CCounted>();
    CItem second = first;
    // Copying a handle shares the one object and raises its count instead of copying the object.
    EXPECT_EQ(first->RefCount(), 2);
    first.Reset();
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(second->RefCount(), 1);
    second.Reset();
    EXPECT_EQ(g_alive, 0);
}

TEST(ItemTest, ListReleasesItsElementsWithItself) {
    g_alive = 0;
    CItemList items;
    items.Append(Make<CCounted>());
    items.Append(Make<CCounted>());
    // The list takes the item list over, so the two objects stay alive only through it.
    CItem list = Make<CObjectList>(std::move(items));
    EXPECT_EQ(g_alive, 2);
    list.Reset();
    EXPECT_EQ(g_alive, 0);
}

// MakeUnique returns the same object while it has one handle. When shared, it clones it for this
// handle, leaving the other handle the original with its count back at 1.
TEST(ItemTest, MakeUniqueClonesOnlyWhenShared) {
    CItem alone = CItem::Real(1);
    const CBaseStackObject* before = alone.Get();
    EXPECT_EQ(alone.MakeUnique(), before);

    CItem shared = CItem::Real(2);
    CItem other = shared;
    CBaseStackObject* unique = shared.MakeUnique();
    EXPECT_NE(unique, other.Get());
    EXPECT_EQ(other->RefCount(), 1);
    EXPECT_EQ(shared->RefCount(), 1);
    EXPECT_TRUE(unique->IsEqual(*other));
}

TEST(ItemTest, DeeplyNestedListsAreReleasedWithoutRecursion) {
    CItem nested = Make<CObjectList>();
    for (int i = 0; i < 1'000'000; ++i) {
        CItemList items;
        items.Append(std::move(nested));
        nested = Make<CObjectList>(std::move(items));
    }
    nested.Reset();  // would overflow the C++ stack if each level released the next recursively
    SUCCEED();
}

// FromEnd(1) is the last item. Index 0, or one past the count, yields an empty handle rather than
// an error.
TEST(ItemTest, FromEndCountsFromTheLastHandle) {
    CItemList items;
    items.Append(CItem::Real(1));
    items.Append(CItem::Real(2));
    EXPECT_DOUBLE_EQ(As<CReal>(items.FromEnd(1))->Value(), 2);
    EXPECT_DOUBLE_EQ(As<CReal>(items.FromEnd(2))->Value(), 1);
    EXPECT_TRUE(items.FromEnd(3).IsEmpty());
    EXPECT_TRUE(items.FromEnd(0).IsEmpty());
}

// ElementLess reports an unorderable mix, such as a real against a string, as a bad argument
// value. IsLess called directly on the same mix, or ElementLess on tags, gives a bad argument
// type.
TEST(ItemTest, OrderingOfHandles) {
    const CItem one = CItem::Real(1), two = CItem::Real(2);
    EXPECT_TRUE(ElementLess(one, two));
    EXPECT_FALSE(ElementLess(two, one));
    const CItem text = Make<CCharString>(u"a");
    EXPECT_EQ(ErrorOf([&] { ElementLess(one, text); }), kErrBadArgumentValue);
    const CItem tag = Make<CTag>(u"t", one);
    EXPECT_EQ(ErrorOf([&] { ElementLess(tag, tag); }), kErrBadArgumentType);
    EXPECT_EQ(ErrorOf([&] { one->IsLess(*text); }), kErrBadArgumentType);
}

// Names are equal only when their quoted flags match. Reals compare numerically, so 0 equals -0.
TEST(TextObjectsTest, EqualityRules) {
    const CItem quoted = Make<CName>(u"x", true), plain = Make<CName>(u"x", false);
    EXPECT_FALSE(quoted->IsEqual(*plain));
    EXPECT_TRUE(quoted->IsEqual(*Make<CName>(u"x", CItem::Real(5))));  // values are not compared
    const CItem tag = Make<CTag>(u"a", CItem::Real(5));
    EXPECT_FALSE(tag->IsEqual(*tag));  // tags never compare equal, themselves included
    EXPECT_TRUE(CItem::Real(0)->IsEqual(*CItem::Real(-0.0)));
    EXPECT_FALSE(CItem::Real(1)->IsEqual(*Make<CCharString>(u"1")));
}

// Tagging a tag keeps only the outer label and a clone of the innermost object. The Plain form
// adds a leading colon that the Display form leaves out.
TEST(TextObjectsTest, TaggingATagReplacesItsLabel) {
    const CItem inner = CItem::Real(5);
    const CItem b = Make<CTag>(u"b", inner);
    const CItem tagged = Make<CTag>(u"a", b);
    const auto* a = As<CTag>(tagged);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetLabel(), u"a");
    ASSERT_TRUE(As<CReal>(a->GetObject()));
    EXPECT_FALSE(a->GetObject().SameObject(inner));  // a clone of what b tagged
    EXPECT_EQ(a->ToText(TextForm::Display), u"a: 5");
    EXPECT_EQ(a->ToText(TextForm::Plain), u":a: 5");
}

// Strings compare code unit by code unit, and a prefix sorts first. Plain text adds outer quotes
// but leaves inner quotes as they are.
TEST(TextObjectsTest, StringsCompareByCharacterCodes) {
    const CItem ab = Make<CCharString>(u"ab"), abc = Make<CCharString>(u"abc"),
                b = Make<CCharString>(u"B");
    EXPECT_TRUE(ab->IsLess(*abc));
    EXPECT_FALSE(abc->IsLess(*ab));
    EXPECT_TRUE(b->IsLess(*ab));  // "B" is 66, "a" is 97
    EXPECT_EQ(Make<CCharString>(u"say \"hi\"")->ToText(TextForm::Plain), u"\"say \"hi\"\"");
}

// Lists order by their first elements alone: {1, 9} < {2, 0}, while {1, 9} and {1, 5} are neither
// less. An empty list cannot be ordered.
TEST(ListTest, OrderByFirstElements) {
    const auto list = [](std::initializer_list<double> values) {
        CItemList items;
        for (double v : values) items.Append(CItem::Real(v));
        return Make<CObjectList>(std::move(items));
    };
    EXPECT_TRUE(list({1, 9})->IsLess(*list({2, 0})));
    EXPECT_FALSE(list({1, 9})->IsLess(*list({1, 5})));
    EXPECT_EQ(ErrorOf([&] { list({})->IsLess(*list({1})); }), kErrBadArgumentType);
    EXPECT_TRUE(list({1, 2})->IsEqual(*list({1, 2})));
    EXPECT_FALSE(list({1, 2})->IsEqual(*list({1})));
}

// The word size masks the value: 0x1234 in 8 bits shows as 34h, and 0xFF…FE in 1 bit shows as 0d.
TEST(NumberObjectsTest, IntegerTextInEveryBaseAndWordSize) {
    const struct {
        std::uint64_t value;
        Base base;
        int wordSize;
        const char16_t* text;
    } cases[] = {
        {255, Base::Hex, 64, u"#FFh"},
        {255, Base::Dec, 64, u"#255d"},
        {255, Base::Oct, 64, u"#377o"},
        {255, Base::Bin, 64, u"#11111111b"},
        {255, Base::Hex, 4, u"#Fh"},
        {0, Base::Bin, 64, u"#0b"},
        {0xFFFFFFFFFFFFFFFF, Base::Dec, 64, u"#18446744073709551615d"},
        {0xFFFFFFFFFFFFFFFF, Base::Oct, 64, u"#1777777777777777777777o"},
        {0xFFFFFFFFFFFFFFFF, Base::Hex, 63, u"#7FFFFFFFFFFFFFFFh"},
        {0xFFFFFFFFFFFFFFFE, Base::Dec, 1, u"#0d"},
        {0x1234, Base::Hex, 8, u"#34h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatInteger(c.value, {c.base, c.wordSize}), c.text) << c.value;
}

// A trailing lowercase b, d, o or h names the base. In Hex, "#1b" is 1 but "#1B" is the digit, 27.
// In these cases, when digits don't fit the suffix's base, as in "#12b" under Dec, the whole text
// reads as hex. Values past 64 bits clamp to the maximum.
TEST(NumberObjectsTest, IntegerParseRules) {
    const struct {
        const char16_t* text;
        Base current;
        std::uint64_t value;
    } cases[] = {
        {u"#101b", Base::Dec, 5},
        {u"#12b", Base::Dec, 0x12B},
        {u"#b", Base::Dec, 11},
        {u"#d", Base::Bin, 13},
        {u"#1Fd", Base::Dec, 0x1FD},
        {u"#255d", Base::Hex, 255},
        {u"#ff", Base::Hex, 255},
        {u"#1b", Base::Hex, 1},
        {u"#1B", Base::Hex, 27},
        {u"#777", Base::Oct, 511},
        {u"#11", Base::Bin, 3},
        {u"#FFFFFFFFFFFFFFFFF", Base::Hex, 0xFFFFFFFFFFFFFFFF},
        {u"#18446744073709551616d", Base::Hex, 0xFFFFFFFFFFFFFFFF},
        {u"#18446744073709551615d", Base::Hex, 0xFFFFFFFFFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntegerValue(c.text, c.current), c.value) << ToUtf8(c.text);
    for (const char16_t* bad : {u"#", u"#h", u"#o", u"#FFH", u"#2", u"#8o", u"#1 2", u"#-1"})
        EXPECT_EQ(ErrorOf([&] { ParseIntegerValue(bad, Base::Bin); }), kErrInvalidSyntax)
            << ToUtf8(bad);
    EXPECT_EQ(ErrorOf([] { ParseIntegerValue(u"#FF", Base::Dec); }), kErrInvalidSyntax);
}

// Equality requires the same class and shape. NaN makes even identical complexes or vectors
// unequal, and 1×2 differs from 2×1.
TEST(NumberObjectsTest, EqualityIsExactAndClassBound) {
    const double nan = std::nan("");
    EXPECT_TRUE(Make<CComplex>(1, 2)->IsEqual(*Make<CComplex>(1, 2)));
    EXPECT_FALSE(Make<CComplex>(1, 2)->IsEqual(*Make<CComplex>(1, 3)));
    EXPECT_FALSE(Make<CComplex>(nan, 0)->IsEqual(*Make<CComplex>(nan, 0)));
    EXPECT_FALSE(Make<CComplex>(1, 0)->IsEqual(*CItem::Real(1)));
    EXPECT_FALSE(Make<CInteger>(1)->IsEqual(*CItem::Real(1)));
    const CItem v = Make<CVector>(std::vector<double>{1, 2});
    EXPECT_TRUE(v->IsEqual(*Make<CVector>(std::vector<double>{1, 2})));
    EXPECT_FALSE(v->IsEqual(*Make<CVector>(std::vector<double>{1, 2, 3})));
    EXPECT_FALSE(v->IsEqual(*Make<CMatrix>(1, 2, std::vector<double>{1, 2})));
    EXPECT_FALSE(
        Make<CVector>(std::vector<double>{nan})->IsEqual(*Make<CVector>(std::vector<double>{nan})));
    EXPECT_FALSE(Make<CMatrix>(1, 2, std::vector<double>{1, 2})
                     ->IsEqual(*Make<CMatrix>(2, 1, std::vector<double>{1, 2})));
}

// Integers order as unsigned 64-bit values, so 0xFF…FF is above 1. Complexes, vectors and matrices
// cannot be ordered, even against themselves.
TEST(NumberObjectsTest, OrderOnlyForIntegers) {
    EXPECT_TRUE(Make<CInteger>(1)->IsLess(*Make<CInteger>(0xFFFFFFFFFFFFFFFF)));
    EXPECT_EQ(ErrorOf([] { Make<CInteger>(1)->IsLess(*CItem::Real(2)); }), kErrBadArgumentType);
    const CItem complex = Make<CComplex>(1, 0), vector = Make<CVector>(1),
                matrix = Make<CMatrix>(1, 1);
    for (const CItem& item : {complex, vector, matrix})
        EXPECT_EQ(ErrorOf([&] { item->IsLess(*item); }), kErrBadArgumentType);
}

// Indices start at 0, and a 2×3 matrix is row-major, so Set(1, 2) writes index 1·3 + 2 = 5.
TEST(NumberObjectsTest, ElementAccessOutsideTheArrayIsInvalidSyntax) {
    const CVector vector(std::vector<double>{1, 2});
    EXPECT_EQ(vector.At(1), 2);
    EXPECT_EQ(ErrorOf([&] { vector.At(2); }), kErrInvalidSyntax);
    EXPECT_EQ(ErrorOf([&] { vector.At(-1); }), kErrInvalidSyntax);
    CMatrix matrix(2, 3);
    matrix.Set(1, 2, 7);
    EXPECT_EQ(matrix.Elements()[5], 7);
    EXPECT_EQ(ErrorOf([&] { matrix.At(2, 0); }), kErrInvalidSyntax);
    EXPECT_EQ(ErrorOf([&] { matrix.At(0, 3); }), kErrInvalidSyntax);
    EXPECT_EQ(ErrorOf([&] { matrix.Set(-1, 0, 1); }), kErrInvalidSyntax);
}

}  // namespace
}  // namespace tarsel
