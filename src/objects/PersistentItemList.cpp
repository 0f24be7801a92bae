/*
 * Implements the node bookkeeping behind CPersistentItemList: reference counts (Release),
 * copy-on-write of single nodes (OwnLeaf, OwnBranch) and moves of whole blocks between the tail
 * and the tree (PathTo, PushLeaf, PopLeaf). MakeRoomAtEnd and MakeTailOwnLast are the slow paths
 * of the inline Append, TakeLast and DropLast: one moves a full tail into the tree, the other
 * brings the tree's last block back as the tail. InsertAt and RemoveRange work in place inside the
 * tail and otherwise rebuild the end of the list by taking handles off it and appending them back.
 */
#include "objects/PersistentItemList.h"

#include <algorithm>
#include <memory>

namespace tarsel {

CPersistentItemList::Branch::~Branch() {
    // Each child loses this branch's reference, so freeing a root frees, level by level, every
    // node that no other list still holds.
    for (Node* child : children) Release(child);
}

void CPersistentItemList::Release(Node* node) {
    // Node has no virtual destructor, so the `leaf` flag picks the type to delete.
    if (!node || --node->refs > 0) return;
    if (node->leaf) {
        delete static_cast<Leaf*>(node);
    } else {
        delete static_cast<Branch*>(node);
    }
}

CPersistentItemList::Leaf* CPersistentItemList::OwnLeaf(Leaf*& slot) {
    if (slot->refs > 1) {
        auto* copy = new Leaf;
        // The copy starts at refs 1 and holds its own copies of the handles; the shared leaf loses
        // only this list's reference.
        copy->items = slot->items;
        --slot->refs;
        slot = copy;
    }
    return slot;
}

CPersistentItemList::Branch* CPersistentItemList::OwnBranch(Node*& slot) {
    auto* branch = static_cast<Branch*>(slot);
    if (branch->refs > 1) {
        auto* copy = new Branch;
        copy->children = branch->children;
        // The copy shares every child with the original, so each child gains a reference. Nodes
        // further down stay shared until they are owned in turn.
        for (Node* child : copy->children)
            if (child) ++child->refs;
        --branch->refs;
        slot = branch = copy;
    }
    return branch;
}

CPersistentItemList::Node* CPersistentItemList::PathTo(unsigned level, Leaf* leaf) {
    // Every branch is made before any is linked, so a failed allocation leaves the
    // leaf where it was.
    std::array<std::unique_ptr<Branch>, 64 / kBits + 1> made;
    // One branch per kBits of level. For example, level 10 gives two branches above the leaf. The
    // array's 13 slots cover any level a 64-bit count can need.
    const unsigned count = level / kBits;
    for (unsigned i = 0; i < count; ++i) made[i] = std::make_unique<Branch>();
    Node* node = leaf;
    for (unsigned i = 0; i < count; ++i) {
        made[i]->children[0] = node;
        node = made[i].release();
    }
    return node;
}

void CPersistentItemList::PushLeaf(Node*& slot, unsigned level, size_t leafIndex, Leaf* leaf) {
    Branch* branch = OwnBranch(slot);
    // `level` counts handle bits and `leafIndex` counts blocks. At level 10, block 40 goes to
    // child (40 >> 5) % 32 = 1.
    Node*& child = branch->children[(leafIndex >> (level - kBits)) % kWidth];
    if (level == kBits) {
        child = leaf;
    } else if (child) {
        PushLeaf(child, level - kBits, leafIndex, leaf);
    } else {
        // No subtree exists yet at this position, so a fresh chain is built down to the leaf.
        child = PathTo(level - kBits, leaf);
    }
}

CPersistentItemList::Leaf* CPersistentItemList::PopLeaf(Node*& slot, unsigned level,
                                                        size_t leafIndex) {
    Branch* branch = OwnBranch(slot);
    Node*& child = branch->children[(leafIndex >> (level - kBits)) % kWidth];
    // The caller takes over the tree's reference to the leaf.
    if (level == kBits) return static_cast<Leaf*>(std::exchange(child, nullptr));
    Leaf* leaf = PopLeaf(child, level - kBits, leafIndex);
    // The child is empty once its first block is gone.
    const size_t leavesPerChild = size_t{1} << (level - kBits);
    // At level 10 a child holds 32 blocks. Popping block 32, the first of child 1, leaves child 1
    // empty, so it is released.
    if (leafIndex % leavesPerChild == 0) Release(std::exchange(child, nullptr));
    return leaf;
}

CPersistentItemList::CPersistentItemList(const CItemList& items) {
    for (const CItem& item : items) Append(item);
}

CPersistentItemList::CPersistentItemList(const CPersistentItemList& other)
    : size_(other.size_),
      tailCount_(other.tailCount_),
      shift_(other.shift_),
      root_(other.root_),
      tail_(other.tailCount_ ? other.tail_ : nullptr) {
    if (root_) ++root_->refs;
    if (tail_) ++tail_->refs;
}

CPersistentItemList::CPersistentItemList(CPersistentItemList&& other) noexcept
    : size_(std::exchange(other.size_, 0)),
      tailCount_(std::exchange(other.tailCount_, 0)),
      shift_(std::exchange(other.shift_, kBits)),
      root_(std::exchange(other.root_, nullptr)),
      tail_(std::exchange(other.tail_, nullptr)) {}

CPersistentItemList& CPersistentItemList::operator=(const CPersistentItemList& other) {
    // Builds a full copy first and then moves it in, so `*this` is unchanged if the copy throws.
    if (this != &other) *this = CPersistentItemList(other);
    return *this;
}

CPersistentItemList& CPersistentItemList::operator=(CPersistentItemList&& other) noexcept {
    if (this != &other) {
        // This list's own nodes are released before the swap, so `other` ends up empty with shift_
        // at kBits.
        Clear();
        std::swap(size_, other.size_);
        std::swap(tailCount_, other.tailCount_);
        std::swap(shift_, other.shift_);
        std::swap(root_, other.root_);
        std::swap(tail_, other.tail_);
    }
    return *this;
}

CPersistentItemList::~CPersistentItemList() {
    Clear();
}

const CItem* CPersistentItemList::TreeBlock(size_t index) const {
    const Node* node = root_;
    for (unsigned level = shift_; level > 0; level -= kBits)
        node = static_cast<const Branch*>(node)->children[(index >> level) % kWidth];
    return static_cast<const Leaf*>(node)->items.data();
}

void CPersistentItemList::MakeRoomAtEnd() {
    // The tail has room but may be shared by a copy, or may not exist yet.
    if (tailCount_ < kWidth) {
        if (tail_) {
            OwnLeaf(tail_);
        } else {
            tail_ = new Leaf;
        }
        return;
    }
    // The full tail joins the tree as its next block, shared as it is.
    auto fresh = std::make_unique<Leaf>();
    // The number of full blocks already in the tree, which is also the block number the tail
    // takes.
    const size_t leafIndex = TreeCount() / kWidth;
    if (!root_) {
        root_ = PathTo(kBits, tail_);
        shift_ = kBits;
    } else if (leafIndex == size_t{1} << shift_) {
        auto top = std::make_unique<Branch>();
        top->children[1] = PathTo(shift_, tail_);
        top->children[0] = root_;
        root_ = top.release();
        shift_ += kBits;
    } else {
        PushLeaf(root_, shift_, leafIndex, tail_);
    }
    tail_ = fresh.release();
    tailCount_ = 0;
}

void CPersistentItemList::MakeTailOwnLast() {
    if (tailCount_ == 0) {
        // The last block of the tree becomes the tail.
        const size_t leafIndex = TreeCount() / kWidth - 1;
        Leaf* leaf = PopLeaf(root_, shift_, leafIndex);
        // Block 0 was the only block, so the now-empty branch chain goes and the tree is empty.
        if (leafIndex == 0) {
            Release(std::exchange(root_, nullptr));
            shift_ = kBits;
        }
        // A root with nothing past child 0 is dropped for that child. `only` gains a reference
        // first, because the root's destructor releases its children.
        while (shift_ > kBits && !static_cast<Branch*>(root_)->children[1]) {
            Node* only = static_cast<Branch*>(root_)->children[0];
            ++only->refs;
            Release(std::exchange(root_, only));
            shift_ -= kBits;
        }
        Release(std::exchange(tail_, leaf));
        tailCount_ = kWidth;
    }
    // The block just popped, or the current tail, may still be held by snapshots.
    OwnLeaf(tail_);
}

std::vector<CItem> CPersistentItemList::TakeLastItems(size_t count) {
    std::vector<CItem> items(count);
    // Filling from the back keeps the list's order in the result.
    for (size_t i = count; i-- > 0;) items[i] = TakeLast();
    return items;
}

void CPersistentItemList::InsertAt(size_t index, CItem item) {
    // The fast path applies only when the index lies in the tail, including one past the end, and
    // the tail has room; the tail may still be shared.
    if (index >= TreeCount() && tailCount_ < kWidth && tail_) {
        Leaf* tail = OwnLeaf(tail_);
        const auto at = tail->items.begin() + static_cast<std::ptrdiff_t>(index - TreeCount());
        std::move_backward(at, tail->items.begin() + static_cast<std::ptrdiff_t>(tailCount_),
                           tail->items.begin() + static_cast<std::ptrdiff_t>(tailCount_ + 1));
        *at = std::move(item);
        ++tailCount_;
        ++size_;
        return;
    }
    // Cost grows with the number of handles after `index`, each taken off and appended back.
    std::vector<CItem> after = TakeLastItems(size_ - index);
    Append(std::move(item));
    for (CItem& moved : after) Append(std::move(moved));
}

void CPersistentItemList::RemoveAt(size_t index) {
    RemoveRange(index, 1);
}

void CPersistentItemList::RemoveRange(size_t first, size_t count) {
    if (count == 0) return;
    if (first >= TreeCount()) {
        Leaf* tail = OwnLeaf(tail_);
        const auto begin = tail->items.begin();
        const auto from = begin + static_cast<std::ptrdiff_t>(first - TreeCount());
        const auto used = begin + static_cast<std::ptrdiff_t>(tailCount_);
        const auto kept = std::move(from + static_cast<std::ptrdiff_t>(count), used, from);
        // The vacated slots past the new tailCount_ are reset so that they keep no objects alive.
        std::for_each(kept, used, [](CItem& gone) { gone.Reset(); });
        tailCount_ -= count;
        size_ -= count;
        return;
    }
    std::vector<CItem> after = TakeLastItems(size_ - first - count);
    for (size_t i = 0; i < count; ++i) TakeLast();
    for (CItem& moved : after) Append(std::move(moved));
}

void CPersistentItemList::Clear() {
    Release(std::exchange(root_, nullptr));
    Release(std::exchange(tail_, nullptr));
    size_ = 0;
    tailCount_ = 0;
    // Matches the default state, in which a first tree has a single branch level.
    shift_ = kBits;
}

}  // namespace tarsel
