// The object core: every value the calculator holds is a reference-counted,
// immutable-once-shared stack object reached through CItem handles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "objects/Text.h"

namespace tarsel {

class CArchiveWriter;
class CArchiveReader;
struct ClassRecord;

// Exact class of an object; type tests and the command dispatcher compare these.
enum class ClassId : std::uint8_t {
    Real,
    Complex,
    CharString,
    Matrix,
    Vector,
    ObjectList,
    Name,
    Program,
    IfProgram,
    CaseProgram,
    DoProgram,
    WhileProgram,
    ForProgram,
    LocalProgram,
    Integer,
    Tag,
    RealUnit,
    SingleUnit,
};
inline constexpr size_t kClassIdCount = static_cast<size_t>(ClassId::SingleUnit) + 1;

constexpr bool IsProgramClass(ClassId id) {
    return id >= ClassId::Program && id <= ClassId::LocalProgram;
}
// The program structures (if, case, loops, local variables), which run where they stand.
constexpr bool IsStructureClass(ClassId id) {
    return id > ClassId::Program && id <= ClassId::LocalProgram;
}

enum class TextForm { Display = 0, Standard = 1, Hp48 = 2, Plain = 3 };

// A composite asked for its display form shows its elements in standard form.
constexpr TextForm ElementForm(TextForm form) {
    return form == TextForm::Display ? TextForm::Standard : form;
}

class CItem;
class CItemList;

class CBaseStackObject {
public:
    CBaseStackObject(const CBaseStackObject&) = delete;
    CBaseStackObject& operator=(const CBaseStackObject&) = delete;
    virtual ~CBaseStackObject() = default;

    // Archive class record (name, schema, factory) of the object's class.
    virtual const ClassRecord& GetClassRecord() const = 0;
    // Writes the object's own fields (the class reference is written by the archive).
    virtual void Store(CArchiveWriter& archive) const = 0;
    // Reads the fields into a freshly made object; `schema` is the stored class schema.
    virtual void Load(CArchiveReader& archive, int schema) = 0;
    virtual CItem Clone() const = 0;
    virtual Text ToText(TextForm form) const = 0;
    virtual bool IsEqual(const CBaseStackObject& other) const;
    // Raises error 1 unless the class defines an order.
    virtual bool IsLess(const CBaseStackObject& other) const;

    // Programs make and drop objects by the million: their memory is kept for reuse,
    // by size, instead of going back to the general heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    ClassId GetClassId() const { return classId_; }
    int RefCount() const { return refCount_; }
    // How deeply objects nest inside this one: 0 for a plain value, one more than the
    // deepest element for a composite. Texts and comparisons recurse this deep.
    int GetNesting() const { return nesting_; }

protected:
    explicit CBaseStackObject(ClassId id) : classId_(id) {}

    // Records the elements of a composite (called by its constructors and loaders).
    void NestAround(const CItem& element);
    void NestAround(const CItemList& elements);
    // Works the nesting out afresh, for a composite whose elements changed in place.
    void Renest(const CItemList& elements) {
        nesting_ = 0;
        NestAround(elements);
    }
    // A copy of `source`'s elements nests as deep as `source`, without a look at each.
    void NestAs(const CBaseStackObject& source) { nesting_ = source.nesting_; }

private:
    friend class CItem;
    int refCount_ = 1;  // a new object belongs to the one handle that adopts it
    const ClassId classId_;
    std::uint16_t nesting_ = 0;
};

// Counted handle to one object, possibly empty.
class CItem {
public:
    CItem() = default;
    // Adopts a newly made object (count 1) without raising its count.
    static CItem Adopt(CBaseStackObject* object) { return CItem(object); }
    // Another handle to an object already owned by some handle.
    static CItem Share(const CBaseStackObject& object) {
        auto* shared = const_cast<CBaseStackObject*>(&object);
        ++shared->refCount_;
        return CItem(shared);
    }

    CItem(const CItem& other) : object_(other.object_) { Retain(); }
    CItem(CItem&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    CItem& operator=(const CItem& other);
    CItem& operator=(CItem&& other) noexcept {
        if (this != &other) {
            CBaseStackObject* taken = std::exchange(other.object_, nullptr);
            Release();
            object_ = taken;
        }
        return *this;
    }
    ~CItem() { Release(); }

    static CItem Real(double value);
    static CItem QuotedName(TextView text);

    const CBaseStackObject* Get() const { return object_; }
    const CBaseStackObject* operator->() const { return object_; }
    const CBaseStackObject& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool IsEmpty() const { return object_ == nullptr; }
    bool SameObject(const CItem& other) const { return object_ == other.object_; }

    void Reset() { Release(); }
    // Gives a private object, cloning it first when other handles share it.
    CBaseStackObject* MakeUnique() {
        if (object_ && object_->refCount_ > 1) CloneShared();
        return object_;
    }

    // The shared empty handle that lookups answer with.
    static const CItem& Empty();

private:
    explicit CItem(CBaseStackObject* object) : object_(object) {}
    void Retain() const {
        if (object_) ++object_->refCount_;
    }
    void Release() {
        CBaseStackObject* object = std::exchange(object_, nullptr);
        if (object && --object->refCount_ <= 0) Destroy(object);
    }
    static void Destroy(CBaseStackObject* object);
    void CloneShared();

    CBaseStackObject* object_ = nullptr;
};

// Sorting order of two handles: same class uses IsLess, different classes raise error 4.
bool ElementLess(const CItem& a, const CItem& b);

// Raises error 19 when objects nest more deeply than the calculator can show and compare.
void CheckNesting(const CItem& item);

template <class T, class... Args>
CItem Make(Args&&... args) {
    return CItem::Adopt(new T(std::forward<Args>(args)...));
}

// Type test that admits the class itself (and, for the program base, every program class).
template <class T>
const T* As(const CBaseStackObject* object) {
    return object && T::Admits(object->GetClassId()) ? static_cast<const T*>(object) : nullptr;
}
template <class T>
const T* As(const CItem& item) {
    return As<T>(item.Get());
}
// True when every handle of `items` holds an object that As<T> admits.
template <class T, class Range>
bool AllAre(const Range& items) {
    return std::all_of(std::begin(items), std::end(items),
                       [](const CItem& item) { return As<T>(item) != nullptr; });
}

// Ordered sequence of handles: the stack, variable lists, bodies of lists and programs.
class CItemList {
public:
    using Storage = std::vector<CItem>;
    using const_iterator = Storage::const_iterator;

    CItemList() = default;
    explicit CItemList(Storage items) : items_(std::move(items)) {}

    size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    void Append(CItem item) { items_.push_back(std::move(item)); }
    void InsertAt(size_t index, CItem item) {
        items_.insert(items_.begin() + index, std::move(item));
    }
    void RemoveAt(size_t index) { items_.erase(items_.begin() + index); }
    void RemoveRange(size_t first, size_t count) {
        items_.erase(items_.begin() + first, items_.begin() + first + count);
    }
    void Clear() { items_.clear(); }
    void Reserve(size_t n) { items_.reserve(n); }

    const CItem& operator[](size_t index) const { return items_[index]; }
    CItem& operator[](size_t index) { return items_[index]; }
    // n-th handle from the end, 1 = last; out of range gives the shared empty handle.
    const CItem& FromEnd(size_t n) const;
    CItem TakeLast() {
        CItem last = std::move(items_.back());
        items_.pop_back();
        return last;
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const Storage& Items() const { return items_; }

private:
    Storage items_;
};

}  // namespace tarsel
