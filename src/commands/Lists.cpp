// List and string commands: joins, parts, order, size, and conversions between
// objects, strings, characters and tags.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "commands/Families.h"
#include "commands/Whole.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "parser/Parser.h"
#include "programs/Program.h"
#include "units/RealUnit.h"

namespace tarsel {
namespace {

CDocData& Doc() {
    return CurrentDoc();
}

CItem ListOf(CItemList::Storage items) {
    return NewList(CItemList(std::move(items)));
}

CItem StringOf(Text text) {
    return Make<CCharString>(std::move(text));
}

CItem RealOf(size_t n) {
    return CItem::Real(static_cast<double>(n));
}

const CItemList::Storage& ItemsOf(const CObjectList& list) {
    return list.Items().Items();
}

// A position or length argument of sub and repl, cut toward zero. These commands never
// fail, so NaN counts as 0 and the range is limited to what no list or string exceeds.
std::int64_t SaturatedWhole(const CReal& x) {
    constexpr double kLimit = 9007199254740992.0;  // 2^53
    const double whole = std::trunc(x.Value());
    if (std::isnan(whole)) return 0;
    return static_cast<std::int64_t>(std::clamp(whole, -kLimit, kLimit));
}

// `n` limited to 0..size.
size_t Clamped(std::int64_t n, size_t size) {
    return static_cast<size_t>(std::clamp<std::int64_t>(n, 0, static_cast<std::int64_t>(size)));
}

// ---------------------------------------------------------------- joins

// The joins grow their first argument where nothing else holds it (see Changed): a loop
// that appends element after element costs in proportion to the elements.
CItem JoinLists(const CObjectList& a, const CObjectList& b) {
    return Changed(a, [&](CObjectList& own) { own.AppendAll(b.Items()); });
}

CItem Append(const CObjectList& list, const CBaseStackObject& object) {
    return Changed(list, [&](CObjectList& own) { own.Append(CItem::Share(object)); });
}

CItem Prepend(const CBaseStackObject& object, const CObjectList& list) {
    CItemList::Storage items;
    items.reserve(list.Items().Count() + 1);
    items.push_back(CItem::Share(object));
    items.insert(items.end(), ItemsOf(list).begin(), ItemsOf(list).end());
    return ListOf(std::move(items));
}

CItem JoinStrings(const CCharString& a, const CCharString& b) {
    // A string that others hold is not copied and then grown: the join is made at its size.
    if (a.RefCount() != 1) return Make<CCharString>(a.GetText() + b.GetText());
    return Changed(a, [&](CCharString& own) { own.Append(b.GetText()); });
}

// ---------------------------------------------------------------- building and taking apart

CItem ToList(const CReal& count) {
    const size_t n = StackCount(count.Value());
    RequireDepth(n);
    return ListOf(Doc().Stack().TakeLastItems(n));
}

// The dimensions of an array as a list: { rows columns } or { size }.
CItem SizeOfMatrix(const CMatrix& matrix) {
    return ListOfReals({static_cast<double>(matrix.Rows()), static_cast<double>(matrix.Columns())});
}

CItem SizeOfVector(const CVector& vector) {
    return ListOfReals({static_cast<double>(vector.Size())});
}

// Pushes each element of an array as a real.
void PushElements(std::span<const double> elements) {
    for (const double element : elements) Doc().Push(CItem::Real(element));
}

CItem ExplodeMatrix(const CMatrix& matrix) {
    PushElements(matrix.Elements());
    return SizeOfMatrix(matrix);
}

CItem ExplodeList(const CObjectList& list) {
    for (const CItem& item : list.Items()) Doc().Push(item);
    return RealOf(list.Items().Count());
}

CItem ExplodeVector(const CVector& vector) {
    PushElements(vector.Elements());
    return SizeOfVector(vector);
}

CItem ExplodeComplex(const CComplex& z) {
    Doc().Push(CItem::Real(z.Re()));
    return CItem::Real(z.Im());
}

// The string's text is parsed and run as if typed; strings that run themselves end with
// error 19 like any runaway recursion.
CItem ExplodeString(const CCharString& string) {
    NestingGuard guard(Doc().NestingDepth(), EvaluationNestingLimit());
    CItemList items;
    ParseObjects(string.GetText(), items);
    EvaluateItems(items);
    return {};
}

CItem ExplodeTag(const CTag& tag) {
    Doc().Push(tag.GetObject());
    return StringOf(tag.GetLabel());
}

// The object itself: objects never change once shared, so a handle is as good as a copy.
template <class T = CBaseStackObject>
CItem Itself(const T& object) {
    return CItem::Share(object);
}

// ---------------------------------------------------------------- parts

template <class T>
const T& NonEmpty(const T& sequence) {
    if (sequence.empty()) throw xCommand(kErrBadArgumentValue);
    return sequence;
}

CItem HeadOfList(const CObjectList& list) {
    return NonEmpty(ItemsOf(list)).front();
}

CItem TailOfList(const CObjectList& list) {
    const CItemList::Storage& items = NonEmpty(ItemsOf(list));
    return ListOf({items.begin() + 1, items.end()});
}

CItem HeadOfString(const CCharString& string) {
    return StringOf(NonEmpty(string.GetText()).substr(0, 1));
}

CItem TailOfString(const CCharString& string) {
    return StringOf(NonEmpty(string.GetText()).substr(1));
}

// Positions before the first element are ignored and the end is cut at the list's end.
CItem SubList(const CObjectList& list, const CReal& start, const CReal& end) {
    const CItemList::Storage& items = ItemsOf(list);
    const size_t first = Clamped(SaturatedWhole(start) - 1, items.size());
    const size_t last = Clamped(SaturatedWhole(end), items.size());
    if (first >= last) return ListOf({});
    return ListOf({items.begin() + first, items.begin() + last});
}

CItem SubString(const CCharString& string, const CReal& start, const CReal& end) {
    const Text& text = string.GetText();
    const std::int64_t s = SaturatedWhole(start), e = SaturatedWhole(end);
    const std::int64_t from = std::max<std::int64_t>(s - 1, 0);
    const std::int64_t count = std::max<std::int64_t>(e - s + 1, 0);
    if (from >= static_cast<std::int64_t>(text.size())) return StringOf({});
    return StringOf(text.substr(static_cast<size_t>(from), Clamped(count, text.size())));
}

// The first p - 1 elements, the replacement, then the elements after as many as the
// replacement holds.
CItem ReplaceInList(const CObjectList& list, const CReal& position,
                    const CObjectList& replacement) {
    const CItemList::Storage& items = ItemsOf(list);
    const CItemList::Storage& inserted = ItemsOf(replacement);
    const size_t kept = Clamped(SaturatedWhole(position) - 1, items.size());
    CItemList::Storage result(items.begin(), items.begin() + kept);
    result.insert(result.end(), inserted.begin(), inserted.end());
    const size_t resume = std::min(kept + inserted.size(), items.size());
    result.insert(result.end(), items.begin() + resume, items.end());
    return ListOf(std::move(result));
}

// The first p - 1 characters, the replacement, then the last L - R - p + 1 characters.
CItem ReplaceInString(const CCharString& string, const CReal& position,
                      const CCharString& replacement) {
    const Text& text = string.GetText();
    const Text& inserted = replacement.GetText();
    const std::int64_t p = SaturatedWhole(position);
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    const size_t kept = Clamped(p - 1, text.size());
    const size_t last =
        Clamped(length - static_cast<std::int64_t>(inserted.size()) - p + 1, text.size());
    return StringOf(text.substr(0, kept) + inserted + text.substr(text.size() - last));
}

// Equality is decided by the == command itself, so that an element matches exactly when
// == would say so.
CItem PositionInList(const CObjectList& list, const CBaseStackObject& object) {
    const CCommandBase* equals = FindCommand(u"==");
    const CItem wanted = CItem::Share(object);
    size_t position = 0;
    for (const CItem& item : list.Items()) {
        ++position;
        Doc().Push(item);
        Doc().Push(wanted);
        RunCommand(*equals);
        if (PopCondition()) return RealOf(position);
    }
    return CItem::Real(0);
}

CItem PositionInString(const CCharString& string, const CCharString& part) {
    const size_t found = string.GetText().find(part.GetText());
    return found == Text::npos ? CItem::Real(0) : RealOf(found + 1);
}

CItem Reverse(const CObjectList& list) {
    return ListOf({ItemsOf(list).rbegin(), ItemsOf(list).rend()});
}

// A stable sort by the ordering of handles: a list that mixes classes fails with error
// 4, one of a class without an order with error 1.
CItem Sort(const CObjectList& list) {
    CItemList::Storage items = ItemsOf(list);
    std::stable_sort(items.begin(), items.end(), &ElementLess);
    return ListOf(std::move(items));
}

// ---------------------------------------------------------------- size

CItem SizeOfList(const CObjectList& list) {
    return RealOf(list.Items().Count());
}

CItem SizeOfString(const CCharString& string) {
    return RealOf(string.GetText().size());
}

CItem SizeOfObject(const CBaseStackObject&) {
    return CItem::Real(1);
}

// ---------------------------------------------------------------- conversions

CItem PlainText(const CBaseStackObject& object) {
    return StringOf(object.ToText(TextForm::Plain));
}

CItem CharacterCode(const CCharString& string) {
    const Text& text = string.GetText();
    return CItem::Real(text.empty() ? 0 : text.front());
}

CItem Character(const CReal& code) {
    const double x = code.Value();
    if (!(x >= 1.0 && x <= 65535.0)) throw xCommand(kErrBadArgumentValue);
    return StringOf(Text(1, static_cast<char16_t>(x)));
}

CItem Tagged(const CBaseStackObject& object, Text label) {
    if (label.find(u':') != Text::npos) throw xCommand(kErrBadArgumentValue);
    CItem tag = Make<CTag>(std::move(label), CItem::Share(object));
    CheckNesting(tag);
    return tag;
}

CItem TagWithName(const CBaseStackObject& object, const CName& label) {
    return Tagged(object, label.GetText());
}

CItem TagWithString(const CBaseStackObject& object, const CCharString& label) {
    return Tagged(object, label.GetText());
}

CItem TagWithText(const CBaseStackObject& object, const CBaseStackObject& label) {
    return Tagged(object, label.ToText(TextForm::Plain));
}

CItem Untag(const CTag& tag) {
    return tag.GetObject();
}

// ---------------------------------------------------------------- type

struct ClassType {
    ClassId id;
    int number;
};

constexpr ClassType kTypeNumbers[] = {
    {ClassId::Real, 0},      {ClassId::Complex, 1},     {ClassId::CharString, 2},
    {ClassId::Vector, 3},    {ClassId::Matrix, 3},      {ClassId::ObjectList, 5},
    {ClassId::Name, 6},      {ClassId::Integer, 10},    {ClassId::Tag, 12},
    {ClassId::RealUnit, 13}, {ClassId::SingleUnit, 13},
};

constexpr int kProgramTypeNumber = 8;  // every program and structure

constexpr int TypeNumber(ClassId id) {
    for (const ClassType& entry : kTypeNumbers)
        if (entry.id == id) return entry.number;
    return kProgramTypeNumber;
}

template <class T>
CItem Type(const T& object) {
    return CItem::Real(TypeNumber(object.GetClassId()));
}

constexpr CommandImpl kCommands[] = {
    Def<&JoinLists>("+"),
    Def<&Append>("+"),
    Def<&Prepend>("+"),
    Def<&JoinStrings>("+"),
    Def<&ToList>("->list"),
    Def<&ExplodeMatrix>("obj->"),
    Def<&ExplodeList>("obj->"),
    Def<&ExplodeVector>("obj->"),
    Def<&ExplodeComplex>("obj->"),
    Def<&ExplodeString>("obj->"),
    Def<&ExplodeTag>("obj->"),
    Def<&Itself<>>("obj->"),
    Def<&HeadOfList>("head"),
    Def<&HeadOfString>("head"),
    Def<&TailOfList>("tail"),
    Def<&TailOfString>("tail"),
    Def<&SubList>("sub"),
    Def<&SubString>("sub"),
    Def<&ReplaceInList>("repl"),
    Def<&ReplaceInString>("repl"),
    Def<&PositionInList>("pos"),
    Def<&PositionInString>("pos"),
    Def<&Reverse>("revlist"),
    Def<&Sort>("sort"),
    Def<&SizeOfMatrix>("size"),
    Def<&SizeOfList>("size"),
    Def<&SizeOfVector>("size"),
    Def<&SizeOfString>("size"),
    Def<&SizeOfObject>("size"),
    Def<&Itself<CCharString>>("->str"),
    Def<&PlainText>("->str"),
    Def<&CharacterCode>("num"),
    Def<&Character>("chr"),
    Def<&TagWithName>("->tag"),
    Def<&TagWithString>("->tag"),
    Def<&TagWithText>("->tag"),
    Def<&Untag>("dtag"),
    Def<&Itself<>>("dtag"),
    Def<&Type<CReal>>("type"),
    Def<&Type<CInteger>>("type"),
    Def<&Type<CName>>("type"),
    Def<&Type<CMatrix>>("type"),
    Def<&Type<CObjectList>>("type"),
    Def<&Type<CBaseProgram>>("type"),
    Def<&Type<CVector>>("type"),
    Def<&Type<CComplex>>("type"),
    Def<&Type<CCharString>>("type"),
    Def<&Type<CTag>>("type"),
    Def<&Type<CRealUnit>>("type"),
};

}  // namespace

std::span<const CommandImpl> ListCommands() {
    return kCommands;
}

}  // namespace tarsel
