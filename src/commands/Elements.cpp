// Element commands: building arrays from the stack, and reading and writing single
// elements of lists, vectors, matrices and the variables that hold them.
#include "commands/Elements.h"

#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "commands/Families.h"
#include "commands/Whole.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Program.h"

namespace tarsel {

int IndexValue(double x) {
    const double whole = std::trunc(x);
    if (!(whole >= 1.0 && whole <= kMaxIndexValue)) throw xCommand(kErrInvalidDimension);
    return static_cast<int>(whole);
}

IndexList ReadIndexList(const CObjectList& list) {
    const CItemList& items = list.Items();
    if (items.Count() < 1 || items.Count() > 2) throw xCommand(kErrBadArgumentValue);
    IndexList index;
    index.count = static_cast<int>(items.Count());
    for (int i = 0; i < index.count; ++i) {
        const auto* real = As<CReal>(items[i]);
        if (!real) throw xCommand(kErrBadArgumentValue);
        index.values[i] = IndexValue(real->Value());
    }
    return index;
}

namespace {

CDocData& Doc() {
    return CurrentDoc();
}

// ---------------------------------------------------------------- building arrays

// Fills `elements` from the last to the first, each from the real on level 1, which is
// then taken off. A non-real stays where it is, and the reals taken before it stay taken.
void FillFromStack(std::span<double> elements) {
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        const auto* real = As<CReal>(Doc().Level(1));
        if (!real) throw xCommand(kErrBadArgumentType);
        *element = real->Value();
        Doc().Pop();
    }
}

CItem ToVector(const CReal& count) {
    const size_t n = StackCount(count.Value());
    RequireDepth(n);
    std::vector<double> elements(n);
    FillFromStack(elements);
    return Make<CVector>(std::move(elements));
}

CItem ToMatrix(const CObjectList& dimensions) {
    const IndexList size = ReadIndexList(dimensions);
    if (size.count != 2) throw xCommand(kErrBadArgumentValue);
    const auto [rows, columns] = size.values;
    RequireDepth(static_cast<size_t>(rows * columns));
    std::vector<double> elements(static_cast<size_t>(rows * columns));
    FillFromStack(elements);
    return Make<CMatrix>(rows, columns, std::move(elements));
}

// ---------------------------------------------------------------- positions

size_t CountOf(const CObjectList& list) {
    return list.Items().Count();
}
size_t CountOf(const CVector& vector) {
    return vector.Elements().size();
}
size_t CountOf(const CMatrix& matrix) {
    return matrix.Elements().size();
}

// Where an element sits (row-major in a matrix) and how the user wrote its position, so
// that the next position can be written the same way.
struct Position {
    enum class Form { Real, Single, Pair };
    Form form;
    size_t offset;  // from 0
    size_t count;   // elements of the container
    int columns;    // a matrix's, for the pair form
};

// The offset (from 0) of the element that a real position k from 1 designates: cut
// toward zero, it must be one of `count` elements.
std::optional<size_t> RealOffset(double k, size_t count) {
    k = std::trunc(k);
    if (!(k >= 1.0 && k <= static_cast<double>(count))) return std::nullopt;
    return static_cast<size_t>(k) - 1;
}

// A real position. A matrix counts its elements in row-major order.
template <class C>
Position Locate(const C& container, const CReal& position) {
    const size_t count = CountOf(container);
    const std::optional<size_t> offset = RealOffset(position.Value(), count);
    if (!offset) throw xCommand(kErrInvalidDimension);
    return {Position::Form::Real, *offset, count, 0};
}

// A one-element index list {k} on a list or vector; `beyond` is the error for a k past
// the end.
template <class C>
Position Locate(const C& container, const CObjectList& position,
                int beyond = kErrInvalidDimension) {
    const IndexList index = ReadIndexList(position);
    if (index.count != 1) throw xCommand(kErrBadArgumentValue);
    const size_t count = CountOf(container);
    const auto k = static_cast<size_t>(index.values[0]);
    if (k > count) throw xCommand(beyond);
    return {Position::Form::Single, k - 1, count, 0};
}

// A two-element index list {i j} on a matrix.
Position Locate(const CMatrix& matrix, const CObjectList& position) {
    const IndexList index = ReadIndexList(position);
    if (index.count != 2) throw xCommand(kErrBadArgumentValue);
    const auto [row, column] = index.values;
    if (row > matrix.Rows() || column > matrix.Columns()) throw xCommand(kErrInvalidDimension);
    const auto offset = static_cast<size_t>((row - 1) * matrix.Columns() + column - 1);
    return {Position::Form::Pair, offset, CountOf(matrix), matrix.Columns()};
}

// Storing through a one-element index list checks a vector's end only as element access
// does.
template <class C, class P>
Position LocateToStore(const C& container, const P& position) {
    if constexpr (std::is_same_v<C, CVector> && std::is_same_v<P, CObjectList>)
        return Locate(container, position, kErrInvalidSyntax);
    else
        return Locate(container, position);
}

// The position after `at`, in the same form, wrapping round to the first after the last;
// the document remembers whether it wrapped.
CItem NextPosition(const Position& at) {
    const size_t next = at.offset + 1 == at.count ? 0 : at.offset + 1;
    Doc().SetIndexWrapped(next == 0);
    const auto k = static_cast<double>(next + 1);
    switch (at.form) {
        case Position::Form::Real:
            return CItem::Real(k);
        case Position::Form::Single:
            return ListOfReals({k});
        case Position::Form::Pair:
            break;
    }
    const auto columns = static_cast<size_t>(at.columns);
    return ListOfReals(
        {static_cast<double>(next / columns + 1), static_cast<double>(next % columns + 1)});
}

// ---------------------------------------------------------------- elements

CItem ElementAt(const CObjectList& list, size_t offset) {
    return list.Items()[offset];
}
template <class Array>
CItem ElementAt(const Array& array, size_t offset) {
    return CItem::Real(array.Elements()[offset]);
}

// The container with one element replaced: the container itself where nothing else
// holds it (see Changed), so that a loop that fills a long list or array does not copy
// it at every element.
CItem With(const CObjectList& list, size_t offset, const CBaseStackObject& value) {
    return Changed(list, [&](CObjectList& own) { own.Replace(offset, CItem::Share(value)); });
}
void SetAt(CVector& vector, size_t offset, double value) {
    vector.Set(static_cast<int>(offset), value);
}
void SetAt(CMatrix& matrix, size_t offset, double value) {
    const auto columns = static_cast<size_t>(matrix.Columns());
    matrix.Set(static_cast<int>(offset / columns), static_cast<int>(offset % columns), value);
}
template <class Array>
CItem WithElement(const Array& array, size_t offset, double value) {
    return Changed(array, [&](Array& own) { SetAt(own, offset, value); });
}
CItem With(const CVector& vector, size_t offset, const CReal& value) {
    return WithElement(vector, offset, value.Value());
}
CItem With(const CMatrix& matrix, size_t offset, const CReal& value) {
    return WithElement(matrix, offset, value.Value());
}

template <class C, class P>
CItem Get(const C& container, const P& position) {
    return ElementAt(container, Locate(container, position).offset);
}

// Leaves the container, the next position and the element.
template <class C, class P>
CItem GetIndexed(const C& container, const P& position) {
    const Position at = Locate(container, position);
    Doc().Push(CItem::Share(container));
    Doc().Push(NextPosition(at));
    return ElementAt(container, at.offset);
}

template <class C, class P, class V>
CItem Put(const C& container, const P& position, const V& value) {
    return With(container, Locate(container, position).offset, value);
}

// Leaves the new container and the next position.
template <class C, class P, class V>
CItem PutIndexed(const C& container, const P& position, const V& value) {
    const Position at = LocateToStore(container, position);
    Doc().Push(With(container, at.offset, value));
    return NextPosition(at);
}

// ---------------------------------------------------------------- through a variable

// Calls `f` with the container the variable holds: a matrix, list or vector when the new
// element is a real, only a list for any other object; `other` without one.
template <class V, class F, class Other>
auto OnVariable(const CName& name, F&& f, Other other) {
    // A handle of its own, as storing the new container replaces the variable's entry;
    // none where the container may change in place, so that With finds it unshared.
    CItem held;
    const CBaseStackObject* value = Doc().ValueToChange(name);
    if (!value) {
        held = Doc().FindVariable(name);
        value = held.Get();
    }
    if (const auto* list = As<CObjectList>(value)) return f(*list);
    if constexpr (std::is_same_v<V, CReal>) {
        if (const auto* matrix = As<CMatrix>(value)) return f(*matrix);
        if (const auto* vector = As<CVector>(value)) return f(*vector);
    }
    return other();
}
template <class V, class F>
CItem OnVariable(const CName& name, F&& f) {
    return OnVariable<V>(name, std::forward<F>(f),
                         []() -> CItem { throw xCommand(kErrBadArgumentType); });
}

template <class P>
CItem GetNamed(const CName& name, const P& position) {
    return OnVariable<CReal>(name, [&](const auto& container) { return Get(container, position); });
}

template <class P, class V>
CItem PutNamed(const CName& name, const P& position, const V& value) {
    Doc().StoreVariable(name, OnVariable<V>(name, [&](const auto& container) {
                            return Put(container, position, value);
                        }));
    return {};
}

}  // namespace

bool PutRealThroughName(const CName& name, const CReal& position, const CReal& value,
                        BodyRef beforeChange) {
    const bool fits = OnVariable<CReal>(
        name,
        [&](const auto& container) {
            return RealOffset(position.Value(), CountOf(container)).has_value();
        },
        [] { return false; });
    if (!fits) return false;
    beforeChange();
    PutNamed(name, position, value);
    return true;
}

namespace {

// Stores the new container and leaves the name and the next position.
template <class P, class V>
CItem PutIndexedNamed(const CName& name, const P& position, const V& value) {
    CItem next = OnVariable<V>(name, [&](const auto& container) {
        const Position at = LocateToStore(container, position);
        Doc().StoreVariable(name.GetText(), With(container, at.offset, value));
        return NextPosition(at);
    });
    Doc().Push(CItem::Share(name));
    return next;
}

CItem IndexWrapped() {
    return CItem::Real(Doc().IsIndexWrapped() ? 1 : 0);
}

using A = CBaseStackObject;
using L = CObjectList;
using M = CMatrix;
using N = CName;
using R = CReal;
using V = CVector;

constexpr CommandImpl kCommands[] = {
    Def<&ToMatrix>("->arry"),
    Def<&ToVector>("->arry"),
    Def<&Get<M, L>>("get"),
    Def<&Get<L, R>>("get"),
    Def<&Get<V, R>>("get"),
    Def<&Get<M, R>>("get"),
    Def<&Get<L, L>>("get"),
    Def<&Get<V, L>>("get"),
    Def<&GetNamed<R>>("get"),
    Def<&GetNamed<L>>("get"),
    Def<&GetIndexed<M, L>>("geti"),
    Def<&GetIndexed<L, R>>("geti"),
    Def<&GetIndexed<V, R>>("geti"),
    Def<&GetIndexed<M, R>>("geti"),
    Def<&GetIndexed<L, L>>("geti"),
    Def<&GetIndexed<V, L>>("geti"),
    Def<&Put<M, L, R>>("put"),
    Def<&Put<L, R, A>>("put"),
    Def<&Put<V, R, R>>("put"),
    Def<&Put<M, R, R>>("put"),
    Def<&Put<L, L, A>>("put"),
    Def<&Put<V, L, R>>("put"),
    Def<&PutNamed<L, R>>("put"),
    Def<&PutNamed<R, R>>("put"),
    Def<&PutNamed<L, A>>("put"),
    Def<&PutNamed<R, A>>("put"),
    Def<&PutIndexed<M, L, R>>("puti"),
    Def<&PutIndexed<L, R, A>>("puti"),
    Def<&PutIndexed<V, R, R>>("puti"),
    Def<&PutIndexed<M, R, R>>("puti"),
    Def<&PutIndexed<L, L, A>>("puti"),
    Def<&PutIndexed<V, L, R>>("puti"),
    Def<&PutIndexedNamed<L, R>>("puti"),
    Def<&PutIndexedNamed<R, R>>("puti"),
    Def<&PutIndexedNamed<L, A>>("puti"),
    Def<&PutIndexedNamed<R, A>>("puti"),
    Def<&IndexWrapped>("iwrap"),
};

}  // namespace

std::span<const CommandImpl> ElementCommands() {
    return kCommands;
}

}  // namespace tarsel
