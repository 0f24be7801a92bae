// The plan of an item list (see Plan.h): a step for each item, or for a few items that
// run at once, each with what it needs resolved when the plan is made.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "document/DocData.h"
#include "engine/CommandTable.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "programs/Conditionals.h"
#include "programs/Plan.h"
#include "programs/SlotFrame.h"

namespace tarsel::plan {

enum class StepKind : std::uint8_t {
    kItem,      // evaluated by the item rule
    kReal,      // a real literal
    kVariable,  // a name that is no command: a variable's value, or else the item rule
    kSlot,      // a kVariable whose name a "->" around binds (see SlotFrame)
    kApply1,    // a command with a number function for a real argument
    kApply2,    // a command with a number function for two real arguments
    // A real literal or a variable followed by a kApply2 step, which takes the real at
    // once as its second argument where it can (the commonest pair in programs: `1 +`,
    // `x *`).
    kRealThenApply2,
    kVariableThenApply2,
    kSlotThenApply2,
    // A kSlot step followed by a kRealThenApply2 or kSlotThenApply2 step: the command on
    // a local and a literal real or another local (`n 1 -`, `a b mod`), neither of
    // which goes pending.
    kSlotThenPair,
    // A variable followed by a kReal or kVariable step and a kGet step: an element of the
    // variable's list taken without the list reaching the stack (`b j get`).
    kVariableThenGet,
    // The same for a kSlot step: once its frame is bound (a waiting local is a real, no
    // list), the local's list (`-> l << l k get >>`).
    kSlotThenGet,
    // A quoted name, a kReal, kVariable or kSlot step for the position, another for the
    // value, and `put`: a real put into the list, vector or matrix of a variable without
    // any of them reaching the stack (`'b' r c put`).
    kPutThroughName,
    // A variable, a kRealThenApply2, kVariableThenApply2 or kSlotThenApply2 step of `+`,
    // and a kStore step into that variable: a real appended to the variable's list, in
    // place where nothing else holds the list (`L k + 'L' sto`, in a loop in proportion
    // to the elements instead of their square).
    kAppendThroughName,
    // A program literal and `ift`, or two program literals and `ifte`, on a pending
    // condition: the program chosen runs at once, as `eval` would run it.
    kChooseProgram,
    kDup,  // the stack commands on pending reals
    kDrop,
    kSwap,
    kOver,
    kRot,
    kDup2,
    kDrop2,
    kGet,  // a list's real element at a real position
    kIft,  // ift and ifte on reals
    kIfte,
    kStore,      // a quoted name and `sto`
    kStoreSlot,  // a kStore whose name a "->" around binds
    kIf,         // the structures whose clauses share the pending reals of the items around
    kWhile,
    kDo,
    kCount,
    kLocal,
};

// One item of a list, or a quoted name and `sto`, resolved.
struct Step {
    StepKind kind = StepKind::kItem;
    std::uint8_t span = 1;  // items the step stands for
    // The local of the kSlot kinds: its frame, counted out from the innermost one around
    // the step, and the name's position there.
    std::uint8_t frame = 0;
    std::uint8_t index = 0;
    union {
        double value = 0.0;              // kReal, kRealThenApply2
        double (*real)(double);          // kApply1
        double (*pair)(double, double);  // kApply2
    };
    // The real of kReal and kRealThenApply2, the name of the kVariable, kSlot, kStore and
    // kPutThroughName kinds, the structure of a structure's step.
    const CBaseStackObject* object = nullptr;
    const CCommandBase* command = nullptr;  // every command step

    const CName& Name() const { return static_cast<const CName&>(*object); }
    template <class T>
    const T& Structure() const {
        return static_cast<const T&>(*object);
    }
};

// The kind of a structure's step: the structures whose clauses a plan runs itself, kItem
// for any other object (and for "iferr", which the item rule runs).
inline StepKind StructureStep(const CBaseStackObject& object) {
    switch (object.GetClassId()) {
        case ClassId::IfProgram:
            return static_cast<const CIfProgram&>(object).GetKind() == CIfProgram::kIfErrKind
                       ? StepKind::kItem
                       : StepKind::kIf;
        case ClassId::WhileProgram:
            return StepKind::kWhile;
        case ClassId::DoProgram:
            return StepKind::kDo;
        case ClassId::ForProgram:
            return StepKind::kCount;
        case ClassId::LocalProgram:
            return StepKind::kLocal;
        default:
            return StepKind::kItem;
    }
}

// The steps that take the kApply2 step after them at once: their kind alone, and joined.
constexpr std::pair<StepKind, StepKind> kThenApply2[] = {
    {StepKind::kReal, StepKind::kRealThenApply2},
    {StepKind::kVariable, StepKind::kVariableThenApply2},
    {StepKind::kSlot, StepKind::kSlotThenApply2},
};

// Whether a step of that kind gives a real where it can: a literal, or the real of a
// variable or a local (the kinds that take a kApply2 step after them at once).
constexpr bool GivesReal(StepKind kind) {
    for (const auto& [alone, then] : kThenApply2)
        if (kind == alone) return true;
    return false;
}

// The kind of a step joined with the kApply2 step after it, as it was alone; kItem for a
// kind that is no such step.
constexpr StepKind KindAlone(StepKind joined) {
    for (const auto& [alone, then] : kThenApply2)
        if (joined == then) return alone;
    return StepKind::kItem;
}

// The real that `get` takes from `list` at `position`; null where `get` answers anything
// else or fails.
const CReal* RealElement(const CBaseStackObject* list, double position);

// The real of the variable `name` where it holds one, else null. (In line: plans and
// compiled code ask it for every variable they read.)
[[gnu::always_inline]] inline const CReal* RealVariable(const CName& name, const CDocData& doc) {
    const CItem& value = doc.FindVariable(name);
    return value && value->GetClassId() == ClassId::Real ? static_cast<const CReal*>(value.Get())
                                                         : nullptr;
}

// The steps of one item list, made when the list first runs and kept in its PlanSlot.
class ClausePlan {
public:
    ClausePlan(const CItemList& items, const CCommandList& commands, const SlotFrame* frame);

    // The plan of `items` kept in `slot`: made when the list first runs (inside the
    // frames of `frame`), and again for another document's command table (the commands
    // a name means are part of the plan).
    static const ClausePlan& For(const CItemList& items, const PlanSlot& slot, const CDocData& doc,
                                 const SlotFrame* frame) {
        const CCommandList& commands = doc.Commands();
        if (slot.plan_ && slot.plan_->commandTable_ == commands.Serial()) [[likely]]
            return *slot.plan_;
        return Make(items, slot, commands, frame);
    }

    // The plan kept in `slot` where it is current and one kSlotThenPair step with the two
    // after it, as a condition so often is (see SlotPairCondition in Plan.cpp); null otherwise.
    static const ClausePlan* SlotPairIn(const PlanSlot& slot, const CDocData& doc) {
        const ClausePlan* const plan = slot.plan_.get();
        return plan && plan->slotPair_ && plan->commandTable_ == doc.Commands().Serial() ? plan
                                                                                         : nullptr;
    }

    // Whether the plan was made inside the frames of `frame`: the frames of the same
    // structures, which a list runs inside each time unless its structure is shared.
    bool IsFor(const SlotFrame& frame) const { return frame.Frames() == frames_; }
    // The number of those frames, 0 for none.
    std::uint64_t Frames() const { return frames_; }

    const Step* begin() const { return steps_.data(); }
    const Step* end() const { return steps_.data() + steps_.size(); }

private:
    // Apart from For, which runs in line wherever a list runs.
    [[gnu::noinline]] static const ClausePlan& Make(const CItemList& items, const PlanSlot& slot,
                                                    const CCommandList& commands,
                                                    const SlotFrame* frame);

    std::uint32_t commandTable_;
    // What SlotPairIn asks of the steps, worked out once: a condition asks it on every run
    // (a test of the steps themselves costs 0.4 to 1.7 % of the programs with conditions).
    bool slotPair_ = false;
    std::uint64_t frames_;  // the number of the frames it was made in (see FramesSlot), or 0
    std::vector<Step> steps_;
};

}  // namespace tarsel::plan
