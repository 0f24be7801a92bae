// A sequence of handles whose copies share their structure: the stack, whose undo
// snapshots are copies of it. Copying costs a few pointer copies whatever the length;
// a change made after a copy copies only the 32-handle block it touches and the path
// of nodes above that block, so a snapshot holds no more than what changed since the
// one before it.
//
// The handles live in blocks of 32: all but the last in a tree of 32-way nodes indexed
// by position, the last ("tail") beside the tree, where appending and removing at the
// end work as on a plain array. Nodes are shared by reference count and changed in
// place only while no other list holds them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "objects/Item.h"

namespace tarsel {

class CPersistentItemList {
public:
    static constexpr unsigned kBits = 5;
    static constexpr size_t kWidth = size_t{1} << kBits;

    class const_iterator;

    CPersistentItemList() = default;
    explicit CPersistentItemList(const CItemList& items);
    CPersistentItemList(const CPersistentItemList& other);
    CPersistentItemList(CPersistentItemList&& other) noexcept;
    CPersistentItemList& operator=(const CPersistentItemList& other);
    CPersistentItemList& operator=(CPersistentItemList&& other) noexcept;
    ~CPersistentItemList();

    size_t Count() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }

    const CItem& operator[](size_t index) const {
        return index >= TreeCount() ? tail_->items[index - TreeCount()]
                                    : TreeBlock(index)[index % kWidth];
    }
    // n-th handle from the end, 1 = last; out of range gives the shared empty handle.
    const CItem& FromEnd(size_t n) const {
        if (n - 1 < tailCount_) return tail_->items[tailCount_ - n];
        return n - 1 < size_ ? (*this)[size_ - n] : CItem::Empty();
    }

    void Append(CItem item) {
        if (tailCount_ == kWidth || !tail_ || tail_->refs > 1) MakeRoomAtEnd();
        tail_->items[tailCount_++] = std::move(item);
        ++size_;
    }
    // Removes the last handle and gives it back; the list must not be empty.
    CItem TakeLast() {
        OwnLast();
        --size_;
        return std::move(tail_->items[--tailCount_]);
    }
    // Removes the last handle; the list must not be empty.
    void DropLast() {
        OwnLast();
        --size_;
        tail_->items[--tailCount_].Reset();
    }
    // The last `n` handles, to change where they stand: null unless all of them are in a
    // tail that no other list holds, so that no copy of the list sees the change.
    CItem* OwnedLast(size_t n) {
        return tailCount_ >= n && tail_->refs == 1 ? tail_->items.data() + tailCount_ - n : nullptr;
    }
    // Removes the last `count` handles and gives them back in their order.
    std::vector<CItem> TakeLastItems(size_t count);

    void InsertAt(size_t index, CItem item);
    void RemoveAt(size_t index);
    void RemoveRange(size_t first, size_t count);
    void Clear();

    const_iterator begin() const;
    const_iterator end() const;

    // Nodes of the tree, for the tests of the structure.
    size_t TreeHeight() const { return root_ ? shift_ / kBits : 0; }

private:
    struct Node {
        explicit Node(bool isLeaf) : leaf(isLeaf) {}
        int refs = 1;
        const bool leaf;
    };
    struct Leaf : Node {
        Leaf() : Node(true) {}
        std::array<CItem, kWidth> items;
    };
    struct Branch : Node {
        Branch() : Node(false) {}
        ~Branch();
        std::array<Node*, kWidth> children{};
    };

    static void Release(Node* node);
    // Makes the node in `slot` private: the node itself while no other list holds it,
    // else a copy, which replaces the shared node in the slot.
    static Leaf* OwnLeaf(Leaf*& slot);
    static Branch* OwnBranch(Node*& slot);
    // A chain of branches from `level` down to `leaf`; on failure the leaf is untouched.
    static Node* PathTo(unsigned level, Leaf* leaf);
    // Puts a full block into the tree below `slot`, a node of `level`, as block number
    // `leafIndex`; the tree takes over the reference to the leaf. On failure nothing of
    // the tree is lost and the leaf is not in it.
    static void PushLeaf(Node*& slot, unsigned level, size_t leafIndex, Leaf* leaf);
    // Takes the last block (number `leafIndex`) out of the tree below `slot`.
    static Leaf* PopLeaf(Node*& slot, unsigned level, size_t leafIndex);

    size_t TreeCount() const { return size_ - tailCount_; }
    const CItem* TreeBlock(size_t index) const;
    const CItem* BlockAt(size_t index) const {
        return index >= TreeCount() ? tail_->items.data() : TreeBlock(index);
    }
    // Leaves the tail private and with room for one more handle.
    void MakeRoomAtEnd();
    // Leaves the tail private and holding at least one handle.
    void MakeTailOwnLast();
    void OwnLast() {
        if (tailCount_ == 0 || tail_->refs > 1) MakeTailOwnLast();
    }

    size_t size_ = 0;
    size_t tailCount_ = 0;
    unsigned shift_ = kBits;  // level of the root: its children hold 2^shift_ handles each
    Node* root_ = nullptr;
    Leaf* tail_ = nullptr;
};

class CPersistentItemList::const_iterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = CItem;
    using difference_type = std::ptrdiff_t;
    using pointer = const CItem*;
    using reference = const CItem&;

    const_iterator() = default;
    const_iterator(const CPersistentItemList* list, size_t index)
        : list_(list),
          index_(index),
          block_(index < list->Count() ? list->BlockAt(index) : nullptr) {}

    reference operator*() const { return block_[index_ % kWidth]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
        if (++index_ % kWidth == 0)
            block_ = index_ < list_->Count() ? list_->BlockAt(index_) : nullptr;
        return *this;
    }
    const_iterator operator++(int) {
        const_iterator before = *this;
        ++*this;
        return before;
    }
    const_iterator& operator--() {
        if (index_-- % kWidth == 0 || !block_) block_ = list_->BlockAt(index_);
        return *this;
    }
    const_iterator operator--(int) {
        const_iterator before = *this;
        --*this;
        return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
        return a.index_ == b.index_;
    }

private:
    const CPersistentItemList* list_ = nullptr;
    size_t index_ = 0;
    const CItem* block_ = nullptr;
};

inline CPersistentItemList::const_iterator CPersistentItemList::begin() const {
    return {this, 0};
}
inline CPersistentItemList::const_iterator CPersistentItemList::end() const {
    return {this, size_};
}

}  // namespace tarsel
