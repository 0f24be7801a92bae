#include "objects/Item.h"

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

void CItem::Release() {
    CBaseStackObject* object = std::exchange(object_, nullptr);
    if (!object || --object->refCount_ > 0) return;
    // Destroying an object releases the handles it holds; queueing those instead of
    // recursing keeps the C++ stack flat however deeply objects are nested.
    thread_local std::vector<CBaseStackObject*> pending;
    thread_local bool draining = false;
    pending.push_back(object);
    if (draining) return;
    draining = true;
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
