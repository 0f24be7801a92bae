// The pending reals: the numbers that the steps of plans compute, kept above the stack.
#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include "document/DocData.h"
#include "objects/Real.h"
#include "programs/SlotFrame.h"

namespace tarsel::plan {

// Whether the last `count` levels of the stack, which has at least that many, all hold
// reals.
inline bool LevelsAreReals(size_t count, const CDocData& doc) {
    for (size_t level = 1; level <= count; ++level)
        if (doc.Level(level)->GetClassId() != ClassId::Real) return false;
    return true;
}

// The reals that steps computed and that belong on the stack above its last level, oldest
// first. Few are ever pending at once: between two items that need the stack there is
// seldom more than a short expression.
//
// A real written in a program stays that object: it reaches the stack shared, as the item
// rule would put it there, not copied (a loop that leaves a literal on the stack a million
// times holds one real). Such a real is remembered by its address, so the programs whose
// literals may be pending must outlive the area: the ones running hold themselves, and
// the area keeps those that ran by name and returned.
class PendingReals {
public:
    // The innermost "->" around the items that run on the area, whose locals may wait;
    // null in a program called by name.
    SlotFrame* Frame() const { return frame_; }
    void SetFrame(SlotFrame* frame) { frame_ = frame; }
    // That frame while its locals wait; null otherwise. (Frames around it may have bound
    // theirs before it began.)
    SlotFrame* WaitingFrame() const { return frame_ && !frame_->IsBound() ? frame_ : nullptr; }

    int Count() const { return count_; }
    double Value(int below = 0) const { return values_[count_ - 1 - below]; }

    void Push(double value, CDocData& doc, const CBaseStackObject* literal = nullptr) {
        if (count_ == kCapacity) [[unlikely]]
            FlushAll(doc);
        values_[count_] = value;
        literals_[count_++] = literal;
    }
    // Level 1 and the `arity - 1` levels under it give way to `value`.
    void Replace(int arity, double value) {
        count_ -= arity - 1;
        values_[count_ - 1] = value;
        literals_[count_ - 1] = nullptr;
    }
    double Pop() { return values_[--count_]; }
    // The real `below` levels under level 1 becomes `value`, no literal.
    void Set(int below, double value) {
        values_[count_ - 1 - below] = value;
        literals_[count_ - 1 - below] = nullptr;
    }
    // Level 1 as an object on its own.
    CItem TakeItem() {
        --count_;
        return ItemAt(count_);
    }
    void Swap() {
        std::swap(values_[count_ - 1], values_[count_ - 2]);
        std::swap(literals_[count_ - 1], literals_[count_ - 2]);
    }
    // Level 3 moves to level 1 (`rot`).
    void Rotate() {
        const int at = count_ - 3;
        std::rotate(values_.begin() + at, values_.begin() + at + 1, values_.begin() + count_);
        std::rotate(literals_.begin() + at, literals_.begin() + at + 1, literals_.begin() + count_);
    }
    // Makes sure `count` reals are pending, taking the reals the stack holds on its last
    // levels under the pending ones where fewer are: a stack command or a command on reals
    // that works on what a program was given on the stack then runs here too, instead of
    // item by item. (They reach the stack again as reals of the same values.) False, with
    // nothing taken, where one of those levels holds anything else or there is no room.
    bool Ensure(int count, CDocData& doc) { return count <= count_ || TakeFromStack(count, doc); }
    // Pushes a copy of level `level` (1 = last).
    void Copy(int level, CDocData& doc) {
        const int at = count_ - level;
        Push(values_[at], doc, literals_[at]);
    }
    // Pushes copies of levels 2 and 1, both read before the first push may flush the area.
    void CopyPair(CDocData& doc) {
        const int at = count_ - 2;
        const double values[] = {values_[at], values_[at + 1]};
        const CBaseStackObject* const literals[] = {literals_[at], literals_[at + 1]};
        for (int i = 0; i < 2; ++i) Push(values[i], doc, literals[i]);
    }
    // Puts the reals on the stack, as the item rule would have left them.
    void Flush(CDocData& doc) {
        if (count_ != 0) FlushAll(doc);
    }
    // `program` ran by name on this area and returned: its literals may be pending.
    void Keep(CItem program, CDocData& doc) {
        for (int i = 0; i < keptCount_; ++i)
            if (kept_[i].SameObject(program)) return;
        if (keptCount_ == kKeptCapacity) [[unlikely]] {
            FlushAll(doc);
            for (CItem& kept : kept_) kept.Reset();
            keptCount_ = 0;
        }
        kept_[keptCount_++] = std::move(program);
    }

private:
    [[gnu::noinline]] bool TakeFromStack(int count, CDocData& doc) {
        const int missing = count - count_;
        if (count > kCapacity || doc.Depth() < static_cast<size_t>(missing) ||
            !LevelsAreReals(static_cast<size_t>(missing), doc))
            return false;
        // One level at a time, each under the pending reals only once it has left the
        // stack: dropping a level may need memory, and where there is none, what was
        // taken so far goes back to the stack with the rest.
        while (count_ < count) {
            const double value = static_cast<const CReal&>(*doc.Level(1)).Value();
            doc.Stack().DropLast();
            std::copy_backward(values_.begin(), values_.begin() + count_,
                               values_.begin() + count_ + 1);
            std::copy_backward(literals_.begin(), literals_.begin() + count_,
                               literals_.begin() + count_ + 1);
            values_[0] = value;
            literals_[0] = nullptr;
            ++count_;
        }
        return true;
    }

    CItem ItemAt(int i) const {
        return literals_[i] ? CItem::Share(*literals_[i]) : CItem::Real(values_[i]);
    }
    [[gnu::noinline]] void FlushAll(CDocData& doc) {
        const int count = std::exchange(count_, 0);
        for (int i = 0; i < count; ++i) doc.Push(ItemAt(i));
    }

    // Small: every structure that runs outside a plan holds an area on the C++ stack.
    static constexpr int kCapacity = 6;
    static constexpr int kKeptCapacity = 4;
    std::array<double, kCapacity> values_;
    std::array<const CBaseStackObject*, kCapacity> literals_;
    std::array<CItem, kKeptCapacity> kept_;
    int count_ = 0;
    int keptCount_ = 0;
    SlotFrame* frame_ = nullptr;
};

// Sets the frame of an area for a scope, and the one before it back afterwards.
class FrameScope {
public:
    FrameScope(PendingReals& pending, SlotFrame* frame)
        : pending_(pending), before_(pending.Frame()) {
        pending.SetFrame(frame);
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    ~FrameScope() { pending_.SetFrame(before_); }

private:
    PendingReals& pending_;
    SlotFrame* const before_;
};

}  // namespace tarsel::plan
