// Frames of slots: where the locals of a "->" and the counter of a "for" loop that a plan
// runs wait while nothing looks for them by name.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "document/DocData.h"
#include "objects/Strings.h"
#include "programs/Loops.h"
#include "programs/Plan.h"

namespace tarsel::plan {

// The locals of a "->" that a plan runs with a real for each name, and the counter of a
// "for" loop that a plan runs, wait in the C++ frame of the run instead of variable
// entries, for as long as nothing can look for them by name: the plan of the items
// inside reads and stores them there directly. A program called by name, a command of
// the item rule, a "->" that binds variables of its own, and an error that leaves the
// frame all bind the frames around first, so only the frames of the items around a step
// can be waiting. Binding gives the entries the reals as "->" or "for" would have given
// them at its start (nothing in between can have changed the locals; a counter keeps
// the real it counts in its frame), and from then on the frame's names are looked up as
// any others are.
class SlotFrame {
public:
    // A "->" of more names, or further inside, binds at once.
    static constexpr size_t kCapacity = 8;
    static constexpr int kPositions = 64;
    static bool CanWait(int position, size_t names) {
        return position < kPositions && names <= kCapacity;
    }
    // The same for a frame that would begin inside `around` (null for none).
    static bool CanWaitInside(const SlotFrame* around, size_t names) {
        return CanWait(PositionInside(around), names);
    }

    // The frame of the locals of a "->".
    SlotFrame(const CLocalProgram& structure, SlotFrame* parent, bool bound)
        : SlotFrame(structure.Names(), structure.Frames(), parent, bound) {}
    // The frame of the counter of a "for" loop, which waits; once bound, `hidden` holds
    // the value of the local that the counter hides.
    SlotFrame(const CForProgram& loop, SlotFrame* parent, CItem& hidden)
        : SlotFrame(loop.Counter(), loop.Frames(), parent, false) {
        hidden_ = &hidden;
    }
    SlotFrame(const SlotFrame&) = delete;
    SlotFrame& operator=(const SlotFrame&) = delete;

    size_t NameCount() const { return names_.Count(); }
    const CName& NameAt(size_t i) const { return static_cast<const CName&>(*names_[i]); }
    SlotFrame* Parent() const { return parent_; }
    // The frame `count` frames further out.
    SlotFrame* Out(int count) {
        SlotFrame* frame = this;
        for (; count > 0; --count) frame = frame->parent_;
        return frame;
    }
    int Position() const { return position_; }
    // The number of this frame and those around it (see FramesSlot).
    std::uint64_t Frames() const { return frames_; }
    bool IsBound() const { return bound_; }
    double& Value(size_t index) { return values_[index]; }

    // Binds the locals of the frames around, then these, the last name first: in a frame
    // of locals of their own, or the counter as a "for" loop binds it, over a local of
    // its name that it hides until the loop ends. (Apart from the steps that ask for it:
    // once in a frame's life at most.)
    [[gnu::noinline]] void Bind(CDocData& doc) {
        if (bound_) return;
        if (parent_) parent_->Bind(doc);
        if (hidden_) {
            const TextView name = NameAt(0).GetText();
            *hidden_ = doc.FindLocal(name);
            bound_ = true;
            doc.BindLocal(name, CItem::Real(values_[0]));
            return;
        }
        opened_ = doc.OpenLocalFrame();
        bound_ = true;
        for (size_t i = NameCount(); i-- > 0;) doc.BindLocal(NameAt(i), CItem::Real(values_[i]));
    }
    // The structure ended: the locals are put back as they were, where they were bound;
    // the counter goes, or gives the local it hid its value back.
    void Close(CDocData& doc) const {
        if (!bound_) return;
        if (!hidden_) return doc.CloseLocalFrame(opened_);
        const TextView name = NameAt(0).GetText();
        if (*hidden_)
            doc.BindLocal(name, *hidden_);
        else
            doc.UnbindLocal(name);
    }
    // An error leaves the structure: the locals stay bound as it left them, as a "->"
    // leaves them (see CDocData::LeaveLocalFrame), and the counter as "for" leaves it.
    void Leave(CDocData& doc) {
        try {
            Bind(doc);
        } catch (const std::bad_alloc&) {  // what did not fit is lost with the line
        }
        if (bound_ && !hidden_) doc.LeaveLocalFrame(opened_);
    }

private:
    SlotFrame(const CItemList& names, const FramesSlot& frames, SlotFrame* parent, bool bound)
        : names_(names),
          parent_(parent),
          position_(PositionInside(parent)),
          frames_(frames.Inside(parent ? parent->frames_ : 0)),
          bound_(bound) {}

    static int PositionInside(const SlotFrame* around) {
        return around ? around->position_ + 1 : 0;
    }

    const CItemList& names_;
    SlotFrame* const parent_;
    const int position_;  // frames around it
    const std::uint64_t frames_;
    bool bound_;
    CDocData::LocalFrame opened_{};
    CItem* hidden_ = nullptr;               // a counter's (see the constructor)
    std::array<double, kCapacity> values_;  // the first NameCount of them
};

}  // namespace tarsel::plan
