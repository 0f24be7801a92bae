#include "objects/Item.h"

#include <algorithm>

#include "engine/Error.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {

bool CBaseStackObject::IsEqual(const CBaseStackObject&) const {
    return false;
}

bool CBaseStackObject::IsLess(const CBaseStackObject&) const {
    throw xCommand(kErrBadArgumentType);
}

void CBaseStackObject::NestAround(const CItem& element) {
    constexpr int kSaturated = 0xFFFF;
    const int inner = element ? element->nesting_ : 0;
    nesting_ = static_cast<std::uint16_t>(std::max<int>(nesting_, std::min(inner + 1, kSaturated)));
}

void CBaseStackObject::NestAround(const CItemList& elements) {
    nesting_ = std::max<std::uint16_t>(nesting_, 1);
    for (const CItem& element : elements) NestAround(element);
}

void CheckNesting(const CItem& item) {
    if (item && item->GetNesting() > kMaxNesting) throw xCommand(kErrInternal);
}

CItem CItem::Share(const CBaseStackObject& object) {
    auto* mutableObject = const_cast<CBaseStackObject*>(&object);
    ++mutableObject->refCount_;
    return CItem(mutableObject);
}

CItem& CItem::operator=(const CItem& other) {
    if (object_ != other.object_) {
        other.Retain();
        Release();
        object_ = other.object_;
    }
    return *this;
}

CItem& CItem::operator=(CItem&& other) noexcept {
    if (this != &other) {
        Release();
        object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
}

void CItem::Destroy(CBaseStackObject* object) {
    // Destroying an object releases the handles it holds; queueing those instead of
    // recursing keeps the C++ stack flat however deeply objects are nested. Objects
    // belong to one thread, so one queue serves; it is never destroyed, as objects held
    // by other statics may die after it would have.
    static bool draining = false;
    static std::vector<CBaseStackObject*>& pending = *new std::vector<CBaseStackObject*>;
    if (draining) {
        pending.push_back(object);
        return;
    }
    draining = true;
    delete object;
    while (!pending.empty()) {
        CBaseStackObject* next = pending.back();
        pending.pop_back();
        delete next;
    }
    draining = false;
}

CBaseStackObject* CItem::MakeUnique() {
    if (object_ && object_->refCount_ > 1) *this = object_->Clone();
    return object_;
}

const CItem& CItem::Empty() {
    static const CItem empty;
    return empty;
}

CItem CItem::Real(double value) {
    return Make<CReal>(value);
}

CItem CItem::QuotedName(TextView text) {
    return Make<CName>(Text(text), true);
}

bool ElementLess(const CItem& a, const CItem& b) {
    if (!a || !b || a->GetClassId() != b->GetClassId()) throw xCommand(kErrBadArgumentValue);
    return a->IsLess(*b);
}

const CItem& CItemList::FromEnd(size_t n) const {
    if (n < 1 || n > items_.size()) return CItem::Empty();
    return items_[items_.size() - n];
}

}  // namespace tarsel
