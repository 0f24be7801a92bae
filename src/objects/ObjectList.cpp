#include "objects/ObjectList.h"

#include <memory>

#include "engine/Error.h"
#include "parser/Parser.h"

namespace tarsel {

const ClassRecord CObjectList::kRecord{"CObjectList", 1, false, &CreateEmpty<CObjectList>};

void CObjectList::Store(CArchiveWriter& archive) const {
    archive.WriteItemList(items_);
}

void CObjectList::Load(CArchiveReader& archive, int) {
    archive.ReadItemList(items_);
    NestAround(items_);
}

namespace {

// The nesting of a list that holds `element`, as far as that element goes.
int NestingAround(const CItem& element) {
    return element ? element->GetNesting() + 1 : 1;
}

void RequireNestable(const CItem& element) {
    if (NestingAround(element) > kMaxNesting) throw xCommand(kErrInternal);
}

}  // namespace

void CObjectList::Append(CItem element) {
    RequireNestable(element);
    items_.Append(std::move(element));
    NestAround(items_[items_.Count() - 1]);
}

// The elements of another list nest no deeper than its own may: they fit in this one.
void CObjectList::AppendAll(const CItemList& elements) {
    for (const CItem& element : elements) {
        items_.Append(element);
        NestAround(element);
    }
}

void CObjectList::Replace(size_t index, CItem element) {
    RequireNestable(element);
    const int before = NestingAround(items_[index]);
    const int after = NestingAround(element);
    items_[index] = std::move(element);
    // The element that went may have been the only one this deep.
    if (after < before && before == GetNesting())
        Renest(items_);
    else
        NestAround(items_[index]);
}

CItem CObjectList::Clone() const {
    // Made before a change to a list that others hold: the copy nests as this list does,
    // and has room for the element an append adds without moving all the others.
    CItemList::Storage elements;
    elements.reserve(items_.Count() + 1);
    elements.insert(elements.end(), items_.begin(), items_.end());
    auto copy = std::make_unique<CObjectList>();
    copy->items_ = CItemList(std::move(elements));
    copy->NestAs(*this);
    return CItem::Adopt(copy.release());
}

Text JoinItemTexts(const CItemList& items, TextForm form) {
    Text text;
    for (const CItem& item : items) {
        text.push_back(u' ');
        if (item) text += item->ToText(ElementForm(form));
    }
    return text;
}

Text CObjectList::ToText(TextForm form) const {
    return u"{" + JoinItemTexts(items_, form) + u" }";
}

bool CObjectList::IsEqual(const CBaseStackObject& other) const {
    const auto* list = As<CObjectList>(&other);
    if (!list || list->items_.Count() != items_.Count()) return false;
    for (size_t i = 0; i < items_.Count(); ++i) {
        const CItem& a = items_[i];
        const CItem& b = list->items_[i];
        if (!a || !b || !a->IsEqual(*b)) return false;
    }
    return true;
}

bool CObjectList::IsLess(const CBaseStackObject& other) const {
    const auto* list = As<CObjectList>(&other);
    if (!list || items_.IsEmpty() || list->items_.IsEmpty() || !items_[0] || !list->items_[0])
        throw xCommand(kErrBadArgumentType);
    return items_[0]->IsLess(*list->items_[0]);
}

CItem ParseList(TextView text) {
    if (!text.empty() && text.front() == u'{') {
        text.remove_prefix(1);
        if (!text.empty() && text.back() == u'}') text.remove_suffix(1);
    }
    CItemList items;
    ParseObjects(text, items);
    return NewList(std::move(items));
}

CItem ListOfReals(std::initializer_list<double> values) {
    CItemList list;
    for (const double value : values) list.Append(CItem::Real(value));
    return NewList(std::move(list));
}

CItem NewList(CItemList items) {
    CItem list = Make<CObjectList>(std::move(items));
    CheckNesting(list);
    return list;
}

}  // namespace tarsel
