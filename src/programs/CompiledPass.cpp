#include "programs/CompiledPass.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Real.h"
#include "platform/Platform.h"
#include "programs/ClausePlan.h"
#include "programs/Conditionals.h"
#include "programs/PendingReals.h"
#include "programs/Program.h"

namespace tarsel {

PassSlot::PassSlot() = default;
PassSlot::~PassSlot() = default;

namespace plan {

enum class CompiledPass::Code : std::uint8_t {
    kReal,        // to = value
    kSlot,        // to = the local of slot a
    kVariable,    // to = the real of the variable `name`
    kGet,         // to = the real element at position a of the list variable `name`
    kApply1,      // to = real(a)
    kApply2,      // to = pair(a, b)
    kMove,        // to = a
    kSwap,        // a and b trade
    kRot,         // to, a, b = a, b, to
    kIfte,        // to = to != 0 ? a : b
    kStore,       // the local of slot `to` = a
    kJumpIfZero,  // to `target` where a is 0
    kJump,        // to `target`
    kExitIfZero,  // through exit `target` where a is 0
    kExitUnlessZero,
    kExit,
};

struct CompiledPass::Op {
    Code code;
    std::uint8_t to = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint16_t target = 0;
    union {
        double value = 0.0;
        double (*real)(double);
        double (*pair)(double, double);
        const CName* name;
    };
};

// Where a pass ends, and the reals it took whose levels then hold other values: they
// go back under the pending ones, as levels of the stack that the pass computed.
struct CompiledPass::Exit {
    PassOutcome outcome;
    std::vector<std::uint8_t> changed;  // levels under the pass, 1 the last
};

CompiledPass::CompiledPass() = default;
CompiledPass::~CompiledPass() = default;

namespace {

bool g_compiledPassesEnabled = true;

using Code = CompiledPass::Code;
using Op = CompiledPass::Op;

// What a level of the stack holds as the compiler follows the pass: a real taken from
// under the pass (its level below the pass's start, 1 the last), or one it computed.
constexpr int kComputed = 0;

}  // namespace

// Follows the steps of a pass's plans level by level, giving each level of the stack
// a register, and writes the operations. Any step it does not know, or a shape it
// cannot follow (a clause that leaves a different number of levels on two paths, or
// more than the registers hold), leaves the pass uncompiled.
class PassCompiler {
public:
    PassCompiler(CompiledPass& pass, const SlotFrame* frame, const CDocData& doc)
        : pass_(pass), frame_(frame), doc_(doc) {
        pass_.frames_ = frame ? frame->Frames() : 0;
        for (int i = 1; i <= CompiledPass::kTaken; ++i) held_[Register(-i)] = i;
    }

    bool Compile(LoopShape shape, const Clause* test, const Clause& body) {
        if (shape == LoopShape::kWhile) {
            Items(*test);
            EndIf(Code::kExitIfZero, PassOutcome::kLoopEnds);
        }
        Items(body);
        if (shape == LoopShape::kDo) {
            Items(*test);
            EndIf(Code::kExitUnlessZero, PassOutcome::kLoopEnds);
        }
        EndIf(Code::kExit, PassOutcome::kLoopGoesOn);
        return ok_;
    }

private:
    // The register of the level at `index`: counted from the pass's start, the levels it
    // takes from under it negative.
    static std::uint8_t Register(int index) {
        return static_cast<std::uint8_t>(CompiledPass::kTaken + index);
    }
    // The register of level `level` (1 the last) as the pass stands.
    std::uint8_t Level(int level) const { return Register(top_ - level); }

    // Makes sure `count` levels are there, taking reals from under the pass where the
    // pass has fewer.
    bool Need(int count) {
        if (top_ - count < -CompiledPass::kTaken) return ok_ = false;
        pass_.taken_ = std::max(pass_.taken_, count - top_);
        return ok_;
    }
    // A new level on top, for a computed real; its register.
    std::optional<std::uint8_t> Push() {
        if (Register(top_) >= CompiledPass::kRegisters) {
            ok_ = false;
            return std::nullopt;
        }
        held_[Register(top_)] = kComputed;
        return Register(top_++);
    }
    void Emit(Op op) { pass_.ops_.push_back(op); }
    Op Make(Code code, std::uint8_t to = 0, std::uint8_t a = 0, std::uint8_t b = 0) {
        Op op{};
        op.code = code;
        op.to = to;
        op.a = a;
        op.b = b;
        return op;
    }
    void Move(std::uint8_t to, std::uint8_t from) {
        Emit(Make(Code::kMove, to, from));
        held_[to] = held_[from];
    }

    // The slot of the local a kSlot kind of step reads or a kStoreSlot step stores into.
    std::uint8_t SlotOf(const Step& step) {
        auto& slots = pass_.slots_;
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].frame == step.frame && slots[i].index == step.index)
                return static_cast<std::uint8_t>(i);
        if (slots.size() == CompiledPass::kSlots) ok_ = false;
        slots.push_back({step.frame, step.index});
        return static_cast<std::uint8_t>(slots.size() - 1);
    }

    // The steps of a clause, from its plan made in the frames of the pass.
    void Items(const Clause& clause) {
        if (clause.items.IsEmpty()) return;
        const ClausePlan& plan = ClausePlan::For(clause.items, clause.plan, doc_, frame_);
        if (plan.Frames() != pass_.frames_) {
            ok_ = false;
            return;
        }
        for (const Step* step = plan.begin(); ok_ && step != plan.end();)
            step += Steps(step, plan.end());
    }

    // The step at `step`, and any after it that it runs with; how many.
    int Steps(const Step* step, const Step* end) {
        switch (step->kind) {
            case StepKind::kReal:
            case StepKind::kRealThenApply2:
                if (const auto to = Push()) {
                    Op op = Make(Code::kReal, *to);
                    op.value = step->value;
                    Emit(op);
                }
                return 1;
            case StepKind::kVariable:
            case StepKind::kVariableThenApply2:
                if (const auto to = Push()) {
                    Op op = Make(Code::kVariable, *to);
                    op.name = &step->Name();
                    Emit(op);
                }
                return 1;
            case StepKind::kSlot:
            case StepKind::kSlotThenApply2:
            case StepKind::kSlotThenPair: {
                const std::uint8_t slot = SlotOf(*step);
                if (const auto to = Push()) Emit(Make(Code::kSlot, *to, slot));
                return 1;
            }
            case StepKind::kVariableThenGet:
                return Get(step, end);
            case StepKind::kApply1:
                if (Need(1)) {
                    Op op = Make(Code::kApply1, Level(1), Level(1));
                    op.real = step->real;
                    Emit(op);
                    held_[Level(1)] = kComputed;
                }
                return 1;
            case StepKind::kApply2:
                if (Need(2)) {
                    Op op = Make(Code::kApply2, Level(2), Level(2), Level(1));
                    op.pair = step->pair;
                    Emit(op);
                    --top_;
                    held_[Level(1)] = kComputed;
                }
                return 1;
            case StepKind::kDup:
            case StepKind::kOver:
            case StepKind::kDup2:
            case StepKind::kDrop:
            case StepKind::kDrop2:
            case StepKind::kSwap:
            case StepKind::kRot:
                Shuffle(step->kind);
                return 1;
            case StepKind::kIfte:
                if (Need(3)) {
                    Emit(Make(Code::kIfte, Level(3), Level(2), Level(1)));
                    top_ -= 2;
                    held_[Level(1)] = kComputed;
                }
                return 1;
            case StepKind::kStoreSlot:
                // A local of a frame further out is stored the ordinary way, which binds
                // the frames inside.
                if (step->frame == 0 && Need(1)) {
                    const std::uint8_t slot = SlotOf(*step);
                    Emit(Make(Code::kStore, slot, Level(1)));
                    if (std::find(pass_.stored_.begin(), pass_.stored_.end(), slot) ==
                        pass_.stored_.end())
                        pass_.stored_.push_back(slot);
                    --top_;
                } else {
                    ok_ = false;
                }
                return 2;
            case StepKind::kIf:
                If(step->Structure<CIfProgram>());
                return 1;
            default:
                ok_ = false;
                return 1;
        }
    }

    // A kVariableThenGet step: the position's step, then the element of the variable's
    // list at it.
    int Get(const Step* step, const Step* end) {
        if (end - step < 3 || step[2].kind != StepKind::kGet ||
            !(step[1].kind == StepKind::kReal || step[1].kind == StepKind::kVariable ||
              step[1].kind == StepKind::kSlot)) {
            ok_ = false;
            return 1;
        }
        Steps(step + 1, end);
        if (!ok_) return 3;
        Op op = Make(Code::kGet, Level(1), Level(1));
        op.name = &step->Name();
        Emit(op);
        return 3;
    }

    void Shuffle(StepKind kind) {
        switch (kind) {
            case StepKind::kDup:
                if (Need(1) && Push()) Move(Level(1), Level(2));
                return;
            case StepKind::kOver:
                if (Need(2) && Push()) Move(Level(1), Level(3));
                return;
            case StepKind::kDup2:
                if (Need(2) && Push() && Push()) {
                    Move(Level(2), Level(4));
                    Move(Level(1), Level(3));
                }
                return;
            case StepKind::kDrop:
                if (Need(1)) --top_;
                return;
            case StepKind::kDrop2:
                if (Need(2)) top_ -= 2;
                return;
            case StepKind::kSwap:
                if (Need(2)) {
                    Emit(Make(Code::kSwap, 0, Level(2), Level(1)));
                    std::swap(held_[Level(2)], held_[Level(1)]);
                }
                return;
            default:  // rot: level 3 to level 1
                if (Need(3)) {
                    Emit(Make(Code::kRot, Level(3), Level(2), Level(1)));
                    std::rotate(&held_[Level(3)], &held_[Level(2)], &held_[Level(1)] + 1);
                }
                return;
        }
    }

    // "if": its condition, then each branch, which must leave as many levels.
    void If(const CIfProgram& structure) {
        ++nesting_;
        pass_.nesting_ = std::max(pass_.nesting_, nesting_);
        Items({structure.Condition(), structure.ConditionPlan()});
        if (!ok_ || !Need(1)) return;
        const size_t skip = pass_.ops_.size();
        Emit(Make(Code::kJumpIfZero, 0, Level(1)));
        --top_;
        const int top = top_;
        const auto held = held_;
        Items({structure.ThenBranch(), structure.ThenPlan()});
        const size_t over = pass_.ops_.size();
        Emit(Make(Code::kJump));
        pass_.ops_[skip].target = static_cast<std::uint16_t>(pass_.ops_.size());
        const int thenTop = std::exchange(top_, top);
        const auto thenHeld = std::exchange(held_, held);
        Items({structure.ElseBranch(), structure.ElsePlan()});
        pass_.ops_[over].target = static_cast<std::uint16_t>(pass_.ops_.size());
        if (top_ != thenTop) ok_ = false;
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i] != thenHeld[i]) held_[i] = kComputed;
        --nesting_;
    }

    // The end of the pass, or of its test: where the levels it took are back as many.
    void EndIf(Code code, PassOutcome outcome) {
        if (!ok_) return;
        const bool tested = code != Code::kExit;
        if (tested && !Need(1)) return;
        const std::uint8_t condition = tested ? Level(1) : 0;
        if (tested) --top_;
        if (top_ != 0) {
            ok_ = false;
            return;
        }
        CompiledPass::Exit exit{outcome, {}};
        for (int level = 1; level <= pass_.taken_; ++level)
            if (held_[Register(-level)] != level)
                exit.changed.push_back(static_cast<std::uint8_t>(level));
        Op op = Make(code, 0, condition);
        op.target = static_cast<std::uint16_t>(pass_.exits_.size());
        pass_.exits_.push_back(std::move(exit));
        Emit(op);
    }

    CompiledPass& pass_;
    const SlotFrame* const frame_;
    const CDocData& doc_;
    int top_ = 0;  // levels above the pass's start
    int nesting_ = 0;
    std::array<int, CompiledPass::kRegisters> held_{};
    bool ok_ = true;
};

const CompiledPass* CompiledPass::For(const PassSlot& slot, LoopShape shape, const Clause* test,
                                      const Clause& body, const PendingReals& pending,
                                      const CDocData& doc) {
    if (!g_compiledPassesEnabled) return nullptr;
    const std::uint32_t commands = doc.Commands().Serial();
    if (slot.made_ && slot.commandTable_ == commands) [[likely]]
        return slot.pass_.get();
    slot.made_ = true;
    slot.commandTable_ = commands;
    auto pass = std::make_unique<CompiledPass>();
    const bool compiled = PassCompiler(*pass, pending.Frame(), doc).Compile(shape, test, body);
    slot.pass_ = compiled ? std::move(pass) : nullptr;
    return slot.pass_.get();
}

namespace {

// The real of the variable `name`, else null.
const CReal* RealVariable(const CName& name, const CDocData& doc) {
    const CItem& value = doc.FindVariable(name);
    return value && value->GetClassId() == ClassId::Real ? static_cast<const CReal*>(value.Get())
                                                         : nullptr;
}

}  // namespace

const CompiledPass::Exit* CompiledPass::Execute(double* r, double* const* slots,
                                                const CDocData& doc) const {
    try {
        for (const Op* op = ops_.data();; ++op) {
            switch (op->code) {
                case Code::kReal:
                    r[op->to] = op->value;
                    break;
                case Code::kSlot:
                    r[op->to] = *slots[op->a];
                    break;
                case Code::kVariable: {
                    const CReal* const real = RealVariable(*op->name, doc);
                    if (!real) return nullptr;
                    r[op->to] = real->Value();
                    break;
                }
                case Code::kGet: {
                    const CReal* const element =
                        RealElement(doc.FindVariable(*op->name).Get(), r[op->a]);
                    if (!element) return nullptr;
                    r[op->to] = element->Value();
                    break;
                }
                case Code::kApply1:
                    r[op->to] = op->real(r[op->a]);
                    break;
                case Code::kApply2:
                    r[op->to] = op->pair(r[op->a], r[op->b]);
                    break;
                case Code::kMove:
                    r[op->to] = r[op->a];
                    break;
                case Code::kSwap:
                    std::swap(r[op->a], r[op->b]);
                    break;
                case Code::kRot: {
                    const double third = r[op->to];
                    r[op->to] = r[op->a];
                    r[op->a] = r[op->b];
                    r[op->b] = third;
                    break;
                }
                case Code::kIfte:
                    r[op->to] = r[op->to] != 0.0 ? r[op->a] : r[op->b];
                    break;
                case Code::kStore:
                    *slots[op->to] = r[op->a];
                    break;
                case Code::kJumpIfZero:
                    if (r[op->a] == 0.0) op = ops_.data() + op->target - 1;
                    break;
                case Code::kJump:
                    op = ops_.data() + op->target - 1;
                    break;
                case Code::kExitIfZero:
                    if (r[op->a] == 0.0) return &exits_[op->target];
                    break;
                case Code::kExitUnlessZero:
                    if (r[op->a] != 0.0) return &exits_[op->target];
                    break;
                case Code::kExit:
                    return &exits_[op->target];
            }
        }
    } catch (...) {  // a number function that fails: the ordinary way fails as it does
        return nullptr;
    }
}

PassOutcome CompiledPass::Run(PendingReals& pending, CDocData& doc) const {
    SlotFrame* const frame = pending.Frame();
    if (failures_ >= 8 || StopFlagged() || (frame ? frame->Frames() : 0) != frames_ ||
        pending.Count() < taken_ || doc.NestingDepth() + nesting_ > EvaluationNestingLimit() ||
        RaisedErrorFlags()) [[unlikely]]
        return PassOutcome::kNotRun;
    std::array<double*, kSlots> slots;
    for (size_t i = 0; i < slots_.size(); ++i) {
        SlotFrame* const at = frame->Out(slots_[i].frame);
        if (at->IsBound()) return PassOutcome::kNotRun;
        slots[i] = &at->Value(slots_[i].index);
    }
    std::array<double, kSlots> before;
    for (size_t i = 0; i < stored_.size(); ++i) before[i] = *slots[stored_[i]];
    std::array<double, kRegisters> r;
    for (int level = 1; level <= taken_; ++level) r[kTaken - level] = pending.Value(level - 1);

    const Exit* const exit = Execute(r.data(), slots.data(), doc);
    if (!exit || RaisedErrorFlags()) [[unlikely]] {
        if (RaisedErrorFlags()) ClearFloatingPointStatus();
        for (size_t i = 0; i < stored_.size(); ++i) *slots[stored_[i]] = before[i];
        ++failures_;
        return PassOutcome::kNotRun;
    }
    failures_ = 0;
    for (const std::uint8_t level : exit->changed) pending.Set(level - 1, r[kTaken - level]);
    return exit->outcome;
}

}  // namespace plan

void SetCompiledPassesEnabled(bool enabled) {
    plan::g_compiledPassesEnabled = enabled;
}

}  // namespace tarsel
