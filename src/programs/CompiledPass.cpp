#include "programs/CompiledPass.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <tuple>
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
    kVariable,    // to = the real of the variable `name`
    kGet,         // to = the real element at position a of the list variable `name`
    kApply1,      // to = real(a)
    kApply2,      // to = pair(a, b)
    kMove,        // to = a
    kSwap,        // a and b trade
    kRot,         // to, a, b = a, b, to
    kIfte,        // to = c != 0 ? a : b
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
    std::uint8_t c = 0;
    std::uint16_t target = 0;
    union {
        double (*real)(double) = nullptr;
        double (*pair)(double, double);
        const CName* name;
    };
};

// Where a pass ends, and the levels under it that then hold other reals than it took
// (1 the last), with the registers of those reals: they go back under the pending ones,
// as levels of the stack that the pass computed.
struct CompiledPass::Exit {
    PassOutcome outcome;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> changed;
};

CompiledPass::CompiledPass() = default;
CompiledPass::~CompiledPass() = default;

namespace {

bool g_compiledPassesEnabled = true;

using Code = CompiledPass::Code;
using Op = CompiledPass::Op;
using Register = std::uint8_t;

// The register of the level at `index`, counted from the pass's start (the levels it
// takes from under it negative).
constexpr Register LevelRegister(int index) {
    return static_cast<Register>(CompiledPass::kTaken + index);
}
constexpr bool IsLevelRegister(Register r) {
    return r < CompiledPass::kFirstSlot;
}

}  // namespace

// Follows the steps of a pass's plans level by level and writes the operations. A level
// holds the register of its own index where an operation computed it, and the register
// of a local or a literal it was read from until that local is stored into (so reading
// one costs no operation); only its own level ever holds a level's register. Any step it
// does not know, or a shape it cannot follow (a clause that leaves a different number of
// levels on two paths, more levels, locals or literals than there are registers), leaves
// the pass uncompiled.
class PassCompiler {
public:
    PassCompiler(CompiledPass& pass, const SlotFrame* frame, const CDocData& doc)
        : pass_(pass), frame_(frame), doc_(doc) {
        pass_.frames_ = frame ? frame->Frames() : 0;
        for (int level = 1; level <= CompiledPass::kTaken; ++level) {
            held_[LevelRegister(-level)] = level;
            at_[Index(-level)] = LevelRegister(-level);
        }
    }

    bool Compile(LoopShape shape, const Clause* test, const Clause& body) {
        if (shape == LoopShape::kWhile) {
            Items(*test);
            End(Code::kExitIfZero, PassOutcome::kLoopEnds);
        }
        Items(body);
        if (shape == LoopShape::kDo) {
            Items(*test);
            End(Code::kExitUnlessZero, PassOutcome::kLoopEnds);
        }
        End(Code::kExit, PassOutcome::kLoopGoesOn);
        return ok_ && pass_.ops_.size() < 0xFFFF;
    }

private:
    static constexpr int Index(int index) { return index + CompiledPass::kTaken; }
    // The register level `level` (1 the last) holds as the pass stands, and its own.
    Register& At(int level) { return at_[Index(top_ - level)]; }
    Register OwnRegister(int level) const { return LevelRegister(top_ - level); }

    // Makes sure `count` levels are there, taking reals from under the pass where the
    // pass has fewer.
    bool Need(int count) {
        if (top_ - count < -CompiledPass::kTaken) return ok_ = false;
        pass_.taken_ = std::max(pass_.taken_, count - top_);
        return ok_;
    }
    // A new level on top, holding `r`.
    bool Push(Register r) {
        if (top_ == CompiledPass::kLevels) return ok_ = false;
        at_[Index(top_++)] = r;
        return true;
    }
    Op Make(Code code, Register to = 0, Register a = 0, Register b = 0) {
        Op op{};
        op.code = code;
        op.to = to;
        op.a = a;
        op.b = b;
        return op;
    }
    void Emit(Op op) {
        pass_.ops_.push_back(op);
        if (op.code == Code::kMove)
            held_[op.to] = held_[op.a];
        else if (op.code == Code::kSwap)
            std::swap(held_[op.a], held_[op.b]);
        else if (op.code == Code::kRot)
            std::tie(held_[op.to], held_[op.a], held_[op.b]) =
                std::tuple(held_[op.a], held_[op.b], held_[op.to]);
        else if (op.code < Code::kJumpIfZero)
            held_[op.to] = 0;  // computed
    }
    // Level `level` comes to hold its own register, where it holds another.
    void Materialize(int level) {
        if (At(level) == OwnRegister(level)) return;
        Emit(Make(Code::kMove, OwnRegister(level), At(level)));
        At(level) = OwnRegister(level);
    }
    // An operation that computes level `level` into its own register from `op`'s operands.
    void Compute(int level, Op op) {
        op.to = OwnRegister(level);
        Emit(op);
        At(level) = OwnRegister(level);
    }

    Register Slot(const Step& step) {
        auto& slots = pass_.slots_;
        size_t i = 0;
        while (i < slots.size() && (slots[i].frame != step.frame || slots[i].index != step.index))
            ++i;
        if (i == slots.size()) {
            if (i == CompiledPass::kSlots) ok_ = false;
            slots.push_back({step.frame, step.index});
        }
        return static_cast<Register>(CompiledPass::kFirstSlot +
                                     std::min<size_t>(i, CompiledPass::kSlots - 1));
    }
    Register Literal(double value) {
        auto& literals = pass_.literals_;
        size_t i = 0;
        while (i < literals.size() &&
               std::bit_cast<std::uint64_t>(literals[i]) != std::bit_cast<std::uint64_t>(value))
            ++i;
        if (i == literals.size()) {
            if (i == CompiledPass::kLiterals) ok_ = false;
            literals.push_back(value);
        }
        return static_cast<Register>(CompiledPass::kFirstLiteral +
                                     std::min<size_t>(i, CompiledPass::kLiterals - 1));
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
                Push(Literal(step->value));
                return 1;
            case StepKind::kVariable:
            case StepKind::kVariableThenApply2:
                if (Push(0)) {
                    Op op = Make(Code::kVariable);
                    op.name = &step->Name();
                    Compute(1, op);
                }
                return 1;
            case StepKind::kSlot:
            case StepKind::kSlotThenApply2:
            case StepKind::kSlotThenPair:
                Push(Slot(*step));
                return 1;
            case StepKind::kVariableThenGet:
                return Get(step, end);
            case StepKind::kApply1:
                if (Need(1)) {
                    Op op = Make(Code::kApply1, 0, At(1));
                    op.real = step->real;
                    Compute(1, op);
                }
                return 1;
            case StepKind::kApply2:
                if (Need(2)) {
                    Op op = Make(Code::kApply2, 0, At(2), At(1));
                    op.pair = step->pair;
                    Compute(2, op);
                    --top_;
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
                    Op op = Make(Code::kIfte, 0, At(2), At(1));
                    op.c = At(3);
                    Compute(3, op);
                    top_ -= 2;
                }
                return 1;
            case StepKind::kStoreSlot:
                // A local of a frame further out is stored the ordinary way, which binds
                // the frames inside.
                if (step->frame == 0 && Need(1))
                    Store(Slot(*step));
                else
                    ok_ = false;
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
        Op op = Make(Code::kGet, 0, At(1));
        op.name = &step->Name();
        Compute(1, op);
        return 3;
    }

    // A store into a local: the levels that hold it as it was read keep that real.
    void Store(Register slot) {
        for (int level = 2; level <= top_ + pass_.taken_; ++level)
            if (At(level) == slot) Materialize(level);
        if (At(1) != slot) Emit(Make(Code::kMove, slot, At(1)));
        --top_;
        if (std::find(pass_.stored_.begin(), pass_.stored_.end(), slot) == pass_.stored_.end())
            pass_.stored_.push_back(slot);
    }

    void Shuffle(StepKind kind) {
        switch (kind) {
            case StepKind::kDup:
                if (Need(1) && Push(At(1))) Copied(1, 2);
                return;
            case StepKind::kOver:
                if (Need(2) && Push(At(2))) Copied(1, 3);
                return;
            case StepKind::kDup2:
                if (Need(2) && Push(At(2)) && Push(At(2))) {
                    Copied(2, 4);
                    Copied(1, 3);
                }
                return;
            case StepKind::kDrop:
                if (Need(1)) --top_;
                return;
            case StepKind::kDrop2:
                if (Need(2)) top_ -= 2;
                return;
            case StepKind::kSwap:
                if (Need(2)) Swap();
                return;
            default:  // rot: level 3 to level 1
                if (Need(3)) {
                    for (int level = 1; level <= 3; ++level) Materialize(level);
                    Emit(Make(Code::kRot, OwnRegister(3), OwnRegister(2), OwnRegister(1)));
                }
                return;
        }
    }
    // Level `level` was copied from level `from`: where that is the register of a level,
    // the copy goes into its own.
    void Copied(int level, int from) {
        if (At(level) == OwnRegister(from)) {
            Emit(Make(Code::kMove, OwnRegister(level), OwnRegister(from)));
            At(level) = OwnRegister(level);
        }
    }
    void Swap() {
        const Register second = At(2);
        const Register first = At(1);
        const bool secondOwn = second == OwnRegister(2);
        const bool firstOwn = first == OwnRegister(1);
        if (secondOwn && firstOwn) return Emit(Make(Code::kSwap, 0, second, first));
        if (secondOwn) Emit(Make(Code::kMove, OwnRegister(1), second));
        if (firstOwn) Emit(Make(Code::kMove, OwnRegister(2), first));
        At(2) = firstOwn ? OwnRegister(2) : first;
        At(1) = secondOwn ? OwnRegister(1) : second;
    }

    // Every level comes to hold its own register, so that two paths that meet agree.
    void OwnAll() {
        for (int level = 1; level <= top_ + pass_.taken_; ++level) Materialize(level);
    }

    // "if": its condition, then each branch, which must leave as many levels.
    void If(const CIfProgram& structure) {
        ++nesting_;
        pass_.nesting_ = std::max(pass_.nesting_, nesting_);
        Items({structure.Condition(), structure.ConditionPlan()});
        if (!ok_ || !Need(1)) return;
        const size_t skip = pass_.ops_.size();
        Emit(Make(Code::kJumpIfZero, 0, At(1)));
        --top_;
        OwnAll();
        const int top = top_;
        const auto held = held_;
        Items({structure.ThenBranch(), structure.ThenPlan()});
        OwnAll();
        const size_t over = pass_.ops_.size();
        Emit(Make(Code::kJump));
        pass_.ops_[skip].target = static_cast<std::uint16_t>(pass_.ops_.size());
        const int thenTop = std::exchange(top_, top);
        const auto thenHeld = std::exchange(held_, held);
        Items({structure.ElseBranch(), structure.ElsePlan()});
        OwnAll();
        pass_.ops_[over].target = static_cast<std::uint16_t>(pass_.ops_.size());
        if (top_ != thenTop) ok_ = false;
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i] != thenHeld[i]) held_[i] = 0;
        --nesting_;
    }

    // The end of the pass, or of its test: where the levels it took are back as many.
    void End(Code code, PassOutcome outcome) {
        if (!ok_) return;
        const bool tested = code != Code::kExit;
        if (tested && !Need(1)) return;
        const Register condition = tested ? At(1) : 0;
        if (tested) --top_;
        if (top_ != 0) {
            ok_ = false;
            return;
        }
        CompiledPass::Exit exit{outcome, {}};
        for (int level = 1; level <= pass_.taken_; ++level)
            if (At(level) != OwnRegister(level) || held_[OwnRegister(level)] != level)
                exit.changed.emplace_back(static_cast<std::uint8_t>(level), At(level));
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
    // The register each level holds, from the deepest that the pass may take.
    std::array<Register, CompiledPass::kTaken + CompiledPass::kLevels> at_{};
    // What each register holds: the real taken from that level under the pass (1 the
    // last), or 0 for any other.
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

// Each operation ends by jumping straight to the code of the next one's kind, as RunSteps
// does (see there).
const CompiledPass::Exit* CompiledPass::Execute(double* r, const CDocData& doc) const {
    // In the order of Code.
    static void* const kRun[] = {
        &&variable, &&get,        &&apply1, &&apply2,     &&move,           &&swap, &&rot,
        &&ifte,     &&jumpIfZero, &&jump,   &&exitIfZero, &&exitUnlessZero, &&exit};
    static_assert(std::size(kRun) == static_cast<size_t>(Code::kExit) + 1);
    const Op* op = ops_.data();
    const Op* const first = op;
#define TARSEL_GO() goto* kRun[static_cast<int>(op->code)]
#define TARSEL_NEXT() \
    do {              \
        ++op;         \
        TARSEL_GO();  \
    } while (false)
    try {
        TARSEL_GO();
    variable:
        if (const CReal* const real = RealVariable(*op->name, doc)) {
            r[op->to] = real->Value();
            TARSEL_NEXT();
        }
        return nullptr;
    get:
        if (const CReal* const element = RealElement(doc.FindVariable(*op->name).Get(), r[op->a])) {
            r[op->to] = element->Value();
            TARSEL_NEXT();
        }
        return nullptr;
    apply1:
        r[op->to] = op->real(r[op->a]);
        TARSEL_NEXT();
    apply2:
        r[op->to] = op->pair(r[op->a], r[op->b]);
        TARSEL_NEXT();
    move:
        r[op->to] = r[op->a];
        TARSEL_NEXT();
    swap:
        std::swap(r[op->a], r[op->b]);
        TARSEL_NEXT();
    rot : {
        const double third = r[op->to];
        r[op->to] = r[op->a];
        r[op->a] = r[op->b];
        r[op->b] = third;
        TARSEL_NEXT();
    }
    ifte:
        r[op->to] = r[op->c] != 0.0 ? r[op->a] : r[op->b];
        TARSEL_NEXT();
    jumpIfZero:
        if (r[op->a] != 0.0) TARSEL_NEXT();
    jump:
        op = first + op->target;
        TARSEL_GO();
    exitIfZero:
        if (r[op->a] != 0.0) TARSEL_NEXT();
        return &exits_[op->target];
    exitUnlessZero:
        if (r[op->a] == 0.0) TARSEL_NEXT();
    exit:
        return &exits_[op->target];
    } catch (...) {  // a number function that fails: the ordinary way fails as it does
        return nullptr;
    }
#undef TARSEL_NEXT
#undef TARSEL_GO
}

PassRun::PassRun(const CompiledPass* pass, PendingReals& pending, CDocData& doc)
    : pass_(pass), pending_(pending), doc_(doc) {
    if (!pass_) return;
    SlotFrame* const frame = pending.Frame();
    // The frames and the nesting are the same on every pass of the run; a frame further
    // out binds only with the innermost (see SlotFrame), which RunPass asks about.
    if ((frame ? frame->Frames() : 0) != pass_->frames_ ||
        doc.NestingDepth() + pass_->nesting_ > EvaluationNestingLimit()) {
        pass_ = nullptr;
        return;
    }
    slotCount_ = static_cast<int>(pass_->slots_.size());
    if (slotCount_ > 0) innermost_ = frame;
    for (int i = 0; i < slotCount_; ++i) {
        SlotFrame* const at = frame->Out(pass_->slots_[i].frame);
        if (at->IsBound()) {
            pass_ = nullptr;
            return;
        }
        slots_[i] = &at->Value(pass_->slots_[i].index);
    }
    std::copy(pass_->literals_.begin(), pass_->literals_.end(),
              registers_.begin() + CompiledPass::kFirstLiteral);
}

PassOutcome PassRun::RunPass() {
    const CompiledPass& pass = *pass_;
    const int taken = pass.taken_;
    if (failures_ >= kFailuresToStop || StopFlagged() || pending_.Count() < taken ||
        (innermost_ && innermost_->IsBound()) || RaisedErrorFlags()) [[unlikely]]
        return PassOutcome::kNotRun;
    // Through locals: the compiler cannot tell that the registers are not the pointers.
    double* const r = registers_.data();
    double* const* const slots = slots_.data();
    const int slotCount = slotCount_;
    for (int i = 0; i < slotCount; ++i) r[CompiledPass::kFirstSlot + i] = *slots[i];
    for (int level = 1; level <= taken; ++level)
        r[CompiledPass::kTaken - level] = pending_.Value(level - 1);

    const CompiledPass::Exit* const exit = pass.Execute(r, doc_);
    if (!exit || RaisedErrorFlags()) [[unlikely]] {
        if (RaisedErrorFlags()) ClearFloatingPointStatus();
        ++failures_;
        return PassOutcome::kNotRun;
    }
    failures_ = 0;
    for (const std::uint8_t slot : pass.stored_) *slots[slot - CompiledPass::kFirstSlot] = r[slot];
    for (const auto& [level, from] : exit->changed) pending_.Set(level - 1, r[from]);
    return exit->outcome;
}

}  // namespace plan

void SetCompiledPassesEnabled(bool enabled) {
    plan::g_compiledPassesEnabled = enabled;
}

}  // namespace tarsel
