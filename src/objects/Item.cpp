#include "objects/Item.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/Error.h"
#include "objects/Array.h"
#include "objects/Complex.h"
#include "objects/Integer.h"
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

namespace {

#if !defined(__SANITIZE_ADDRESS__)
// Freed object memory, kept per size class of 16 bytes up to 128 bytes, so that the
// next object of that size takes it back at once. Each thread keeps its own: objects
// belong to one thread at a time, and a block freed on another thread simply stays
// there. The address sanitizer sees every object come and go on its own instead.
//
// The store is trivially destructible, so objects released after the thread's own
// clean-up (by statics, at exit) still find it; by then it is closed and passes their
// memory straight back to the heap.
class ObjectMemory {
public:
    // The general heap hands out blocks of a multiple of 16 bytes, 8 of which it keeps
    // for itself: the classes follow its sizes, so that no object takes more memory than
    // the heap alone would have given it.
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kHeapOverhead = 8;
    static constexpr std::size_t kClasses = 8;
    static constexpr std::size_t kKeptPerClass = 4096;

    void* Take(std::size_t size) {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= kClasses) return ::operator new(size);
        if (Block* block = free_[sizeClass]) {
            free_[sizeClass] = block->next;
            --count_[sizeClass];
            return block;
        }
        return ::operator new((sizeClass + 1) * kGrain - kHeapOverhead);
    }

    void Give(void* memory, std::size_t size) noexcept {
        const std::size_t sizeClass = ClassOf(size);
        if (sizeClass >= kClasses || count_[sizeClass] >= kKeptPerClass) {
            ::operator delete(memory);
            return;
        }
        if (!opened_) Open();
        free_[sizeClass] = new (memory) Block{free_[sizeClass]};
        ++count_[sizeClass];
    }

    // Gives every kept block back to the heap; what is freed later goes there directly.
    void Close() noexcept {
        for (Block*& head : free_)
            while (head) ::operator delete(std::exchange(head, head->next));
        count_.fill(kKeptPerClass);
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t ClassOf(std::size_t size) {
        return (size + kHeapOverhead - 1) / kGrain;
    }
    void Open() noexcept;

    std::array<Block*, kClasses> free_{};
    std::array<std::size_t, kClasses> count_{};
    bool opened_ = false;
};

thread_local ObjectMemory t_objectMemory;

// Closes the thread's store when the thread ends.
struct ObjectMemoryCloser {
    ~ObjectMemoryCloser() { t_objectMemory.Close(); }
};
thread_local ObjectMemoryCloser t_objectMemoryCloser;

void ObjectMemory::Open() noexcept {
    // Naming the closer makes the thread construct it, and so destroy it at its end.
    static_cast<void>(&t_objectMemoryCloser);
    opened_ = true;
}
#endif

}  // namespace

void* CBaseStackObject::operator new(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(size);
#else
    return t_objectMemory.Take(size);
#endif
}

void CBaseStackObject::operator delete(void* memory, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    (void)size;
    ::operator delete(memory);
#else
    t_objectMemory.Give(memory, size);
#endif
}

CItem& CItem::operator=(const CItem& other) {
    if (object_ != other.object_) {
        other.Retain();
        Release();
        object_ = other.object_;
    }
    return *this;
}

namespace {

// Destroying an object releases the handles it holds; queueing those instead of
// recursing keeps the C++ stack flat however deeply objects are nested. Objects belong
// to one thread, so one queue serves; it is never destroyed, as objects held by other
// statics may die after it would have.
bool g_draining = false;
std::vector<CBaseStackObject*>* g_pending = nullptr;

// An object that may hold handles: what its destruction releases is queued, not recursed
// into.
[[gnu::noinline]] void DestroyComposite(CBaseStackObject* object) {
    if (g_draining) {
        if (!g_pending) g_pending = new std::vector<CBaseStackObject*>;
        g_pending->push_back(object);
        return;
    }
    g_draining = true;
    delete object;
    if (g_pending) {
        while (!g_pending->empty()) {
            CBaseStackObject* next = g_pending->back();
            g_pending->pop_back();
            delete next;
        }
    }
    g_draining = false;
}

template <class T>
void DeleteLeaf(CBaseStackObject* object) {
    delete static_cast<T*>(object);
}

// The objects that hold no handles to queue, by class: the numbers and strings that
// come and go with nearly every command, and the arrays of reals.
constexpr auto kLeafDeleters = [] {
    std::array<void (*)(CBaseStackObject*), kClassIdCount> deleters{};
    deleters[static_cast<size_t>(ClassId::Complex)] = &DeleteLeaf<CComplex>;
    deleters[static_cast<size_t>(ClassId::CharString)] = &DeleteLeaf<CCharString>;
    deleters[static_cast<size_t>(ClassId::Integer)] = &DeleteLeaf<CInteger>;
    deleters[static_cast<size_t>(ClassId::Vector)] = &DeleteLeaf<CVector>;
    deleters[static_cast<size_t>(ClassId::Matrix)] = &DeleteLeaf<CMatrix>;
    return deleters;
}();

}  // namespace

void CItem::Destroy(CBaseStackObject* object) {
    const ClassId id = object->GetClassId();
    if (id == ClassId::Real) {  // the commonest, tested first
        delete static_cast<CReal*>(object);
    } else if (const auto deleteLeaf = kLeafDeleters[static_cast<size_t>(id)]) {
        deleteLeaf(object);
    } else {
        DestroyComposite(object);
    }
}

void CItem::CloneShared() {
    *this = object_->Clone();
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
