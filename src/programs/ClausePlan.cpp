#include "programs/ClausePlan.h"

#include <memory>
#include <string_view>

#include "objects/ObjectList.h"
#include "objects/Real.h"

namespace tarsel {

PlanSlot::PlanSlot() = default;
PlanSlot::~PlanSlot() = default;

namespace plan {
namespace {

// The innermost frame from `frame` out (of a "->" or a "for" loop) that binds `name`, and
// the position of the name there (the first of its names that matches, which a "->"
// binds last); null where none does.
std::pair<const SlotFrame*, size_t> FrameBinding(const CName& name, const SlotFrame* frame) {
    for (; frame; frame = frame->Parent()) {
        for (size_t i = 0; i < frame->NameCount(); ++i)
            if (frame->NameAt(i).GetText() == name.GetText()) return {frame, i};
    }
    return {nullptr, 0};
}

// A name step becomes `slotKind` where a frame around that can wait binds the name.
void ResolveSlot(Step& step, StepKind slotKind, const SlotFrame* frame) {
    const auto [binding, index] = FrameBinding(step.Name(), frame);
    if (!binding || !SlotFrame::CanWait(binding->Position(), binding->NameCount())) return;
    step.kind = slotKind;
    step.frame = static_cast<std::uint8_t>(frame->Position() - binding->Position());
    step.index = static_cast<std::uint8_t>(index);
}

// The stack commands a plan runs itself, by name.
constexpr std::pair<std::u16string_view, StepKind> kStackSteps[] = {
    {u"dup", StepKind::kDup},     {u"drop", StepKind::kDrop}, {u"swap", StepKind::kSwap},
    {u"over", StepKind::kOver},   {u"rot", StepKind::kRot},   {u"dup2", StepKind::kDup2},
    {u"drop2", StepKind::kDrop2}, {u"get", StepKind::kGet},   {u"ift", StepKind::kIft},
    {u"ifte", StepKind::kIfte},
};

const CName* UnquotedName(const CItem& item) {
    const auto* name = As<CName>(item);
    return name && !name->IsQuoted() ? name : nullptr;
}

Step CommandStep(const CCommandBase& command) {
    Step step;
    step.command = &command;
    if (command.RealFunction()) {
        step.kind = StepKind::kApply1;
        step.real = command.RealFunction();
        return step;
    }
    if (command.RealPairFunction()) {
        step.kind = StepKind::kApply2;
        step.pair = command.RealPairFunction();
        return step;
    }
    for (const auto& [text, kind] : kStackSteps)
        if (command.GetName() == text) step.kind = kind;
    return step;
}

Step StepFor(const CItemList& items, size_t i, const CCommandList& commands,
             const SlotFrame* frame) {
    const CItem& item = items[i];
    Step step;
    if (const auto* real = As<CReal>(item)) {
        step.kind = StepKind::kReal;
        step.value = real->Value();
        step.object = real;
    } else if (const CName* name = UnquotedName(item)) {
        if (const CCommandBase* command = commands.Find(*name)) return CommandStep(*command);
        step.kind = StepKind::kVariable;
        step.object = name;
        ResolveSlot(step, StepKind::kSlot, frame);
    } else if (const auto* quoted = As<CName>(item)) {
        const CName* next = i + 1 < items.Count() ? UnquotedName(items[i + 1]) : nullptr;
        const CCommandBase* command = next ? commands.Find(*next) : nullptr;
        if (command && command->GetName() == u"sto") {
            step.kind = StepKind::kStore;
            step.span = 2;
            step.object = quoted;
            step.command = command;
            ResolveSlot(step, StepKind::kStoreSlot, frame);
        }
    } else {
        step.kind = StructureStep(*item);
        step.object = item.Get();
    }
    return step;
}

// Whether the steps from `steps[0]` on (`count` of them) are a kAppendThroughName step:
// a variable (no local of a frame around, which holds no list), a real with `+`, and a
// store into the same name.
bool AppendsThroughName(const Step* steps, size_t count) {
    return count >= 4 && steps[0].kind == StepKind::kVariable &&
           steps[3].kind == StepKind::kStore &&
           steps[0].Name().GetText() == steps[3].Name().GetText() &&
           KindAlone(steps[1].kind) != StepKind::kItem && steps[2].command->GetName() == u"+";
}

// Whether the steps from `steps[0]` on (`count` of them) are a kChooseProgram step: a
// program literal and `ift`, or two program literals and `ifte`.
bool ChoosesProgram(const Step* steps, size_t count) {
    const auto program = [](const Step& step) {
        return step.kind == StepKind::kItem && step.object &&
               step.object->GetClassId() == ClassId::Program;
    };
    if (count < 2 || !program(steps[0])) return false;
    return steps[1].kind == StepKind::kIft ||
           (count >= 3 && program(steps[1]) && steps[2].kind == StepKind::kIfte);
}

// Whether `item`, a quoted name, and the three steps from `steps[1]` on are a
// kPutThroughName step: a name that no frame around binds (a waiting local is no
// container), then two steps that may give reals, then `put`.
bool PutsThroughName(const CItem& item, const Step* steps, const SlotFrame* frame) {
    const auto* name = As<CName>(item);
    if (!name || !name->IsQuoted() || steps[0].kind != StepKind::kItem) return false;
    return GivesReal(steps[1].kind) && GivesReal(steps[2].kind) && steps[3].command &&
           steps[3].command->GetName() == u"put" && !FrameBinding(*name, frame).first;
}

}  // namespace

ClausePlan::ClausePlan(const CItemList& items, const CCommandList& commands, const SlotFrame* frame)
    : commandTable_(commands.Serial()), frames_(frame ? frame->Frames() : 0) {
    steps_.resize(items.Count());
    for (size_t i = 0; i < items.Count(); ++i) steps_[i] = StepFor(items, i, commands, frame);
    for (size_t i = 0; i + 3 < steps_.size(); ++i)
        if (PutsThroughName(items[i], &steps_[i], frame)) {
            steps_[i].kind = StepKind::kPutThroughName;
            steps_[i].object = items[i].Get();
        }
    for (size_t i = 0; i < steps_.size(); ++i)
        if (ChoosesProgram(&steps_[i], steps_.size() - i))
            steps_[i].kind = StepKind::kChooseProgram;
    // The steps after the first of a pair or three stay as they are: where these
    // cannot run at once, the first runs on its own and the others follow as ever.
    for (size_t i = 0; i + 2 < steps_.size(); ++i) {
        if (steps_[i + 2].kind != StepKind::kGet || !GivesReal(steps_[i + 1].kind)) continue;
        if (steps_[i].kind == StepKind::kVariable) steps_[i].kind = StepKind::kVariableThenGet;
        if (steps_[i].kind == StepKind::kSlot) steps_[i].kind = StepKind::kSlotThenGet;
    }
    for (size_t i = 0; i + 1 < steps_.size(); ++i) {
        if (steps_[i + 1].kind != StepKind::kApply2) continue;
        for (const auto& [alone, joined] : kThenApply2)
            if (steps_[i].kind == alone) steps_[i].kind = joined;
    }
    for (size_t i = 0; i + 1 < steps_.size(); ++i) {
        const StepKind next = steps_[i + 1].kind;
        if (steps_[i].kind == StepKind::kSlot &&
            (next == StepKind::kRealThenApply2 || next == StepKind::kSlotThenApply2))
            steps_[i].kind = StepKind::kSlotThenPair;
    }
    for (size_t i = 0; i < steps_.size(); ++i)
        if (AppendsThroughName(&steps_[i], steps_.size() - i))
            steps_[i].kind = StepKind::kAppendThroughName;
    slotPair_ = steps_.size() == 3 && steps_[0].kind == StepKind::kSlotThenPair;
}

const CReal* RealElement(const CBaseStackObject* list, double position) {
    if (!list || list->GetClassId() != ClassId::ObjectList) return nullptr;
    // Positions cut toward zero, from 1 to the count: as the conversion to an index cuts.
    const CItemList& elements = static_cast<const CObjectList&>(*list).Items();
    if (!(position >= 1.0 && position < static_cast<double>(elements.Count()) + 1.0))
        return nullptr;
    const CItem& element = elements[static_cast<size_t>(position) - 1];
    return element && element->GetClassId() == ClassId::Real
               ? static_cast<const CReal*>(element.Get())
               : nullptr;
}

const ClausePlan& ClausePlan::Make(const CItemList& items, const PlanSlot& slot,
                                   const CCommandList& commands, const SlotFrame* frame) {
    slot.plan_ = std::make_unique<ClausePlan>(items, commands, frame);
    return *slot.plan_;
}

}  // namespace plan
}  // namespace tarsel
