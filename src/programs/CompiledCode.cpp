#include "programs/CompiledCode.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "commands/RealLogic.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/Real.h"
#include "platform/Platform.h"
#include "programs/ClausePlan.h"
#include "programs/Conditionals.h"
#include "programs/Loops.h"
#include "programs/PendingReals.h"
#include "programs/Program.h"

namespace tarsel {

CodeSlot::CodeSlot() = default;
CodeSlot::~CodeSlot() = default;

namespace plan {

enum class CompiledCode::Code : std::uint8_t {
    kVariable,  // to = the real of the variable `name`
    kGet,       // to = the real element at position a of the list variable `name`
    kApply1,    // to = real(a)
    kApply2,    // to = pair(a, b)
    // The number functions of comparison and logic, in line: to = that of a and b.
    kEqual,
    kNotEqual,
    kLess,
    kLessOrEqual,
    kGreater,
    kGreaterOrEqual,
    kAnd,
    kOr,
    kXor,
    kMove,                // to = a
    kSwap,                // a and b trade
    kRot,                 // to, a, b = a, b, to
    kIfte,                // to = c != 0 ? a : b
    kCount,               // to += `step`
    kJumpIfZero,          // to `target` where a is 0
    kJump,                // to `target`
    kJumpUnlessCounting,  // to `target` unless counter a is in range of end b (`step`)
    // Back to `target` (where a is 0, while counter a is in range of end b): a loop's
    // next pass, which stops where a stop is pending or a flag is raised.
    kLoop,
    kLoopIfZero,
    kLoopWhileCounting,
    kExitIfZero,  // through exit `target` where a is 0
    kExitUnlessZero,
    kExit,
};

struct CompiledCode::Op {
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
        double step;
    };
};

// Where code ends: for a pass, how the loop goes on and the levels under the pass that
// then hold other reals than it took (1 the last), with the registers of those reals,
// which go back under the pending ones as levels that the pass computed; for a program,
// the registers of its results, the first deepest.
struct CompiledCode::Exit {
    PassOutcome outcome;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> changed;
    std::vector<std::uint8_t> results;
};

CompiledCode::CompiledCode() = default;
CompiledCode::~CompiledCode() = default;

namespace {

using Code = CompiledCode::Code;
using Op = CompiledCode::Op;
using Register = std::uint8_t;

// The register of the level at `index`, counted from the code's start (the levels it
// takes from under it negative).
constexpr Register LevelRegister(int index) {
    return static_cast<Register>(CompiledCode::kTaken + index);
}

// The operation of a number function of two reals: one in line where there is one.
constexpr std::pair<double (*)(double, double), Code> kPairsInLine[] = {
    {&RealEqual, Code::kEqual},
    {&RealNotEqual, Code::kNotEqual},
    {&RealLess, Code::kLess},
    {&RealLessOrEqual, Code::kLessOrEqual},
    {&RealGreater, Code::kGreater},
    {&RealGreaterOrEqual, Code::kGreaterOrEqual},
    {&And, Code::kAnd},
    {&Or, Code::kOr},
    {&Xor, Code::kXor},
};
Code PairCode(double (*pair)(double, double)) {
    for (const auto& [function, code] : kPairsInLine)
        if (function == pair) return code;
    return Code::kApply2;
}

}  // namespace

// Follows the steps of the plans level by level and writes the operations. A level holds
// the register of its own index where an operation computed it, and the register of a
// local or a literal it was read from until that local is stored into (so reading one
// costs no operation); only its own level ever holds a level's register. Where paths
// meet (after "if", at the start of a loop's pass), every level holds its own. Any step
// it does not know, or a shape it cannot follow (a clause that leaves a different number
// of levels on two paths, more levels, locals or literals than there are registers),
// leaves the code uncompiled.
class CodeCompiler {
public:
    CodeCompiler(CompiledCode& code, SlotFrame* frame, const CDocData& doc)
        : code_(code), outer_(frame), doc_(doc) {
        code_.frames_ = frame ? frame->Frames() : 0;
        for (int level = 1; level <= CompiledCode::kTaken; ++level) {
            held_[LevelRegister(-level)] = level;
            at_[Index(-level)] = LevelRegister(-level);
        }
    }

    bool Pass(CodeShape shape, const Clause* test, const Clause& body) {
        if (shape == CodeShape::kWhile) {
            Items(*test);
            End(Code::kExitIfZero, PassOutcome::kLoopEnds);
        }
        Items(body);
        if (shape == CodeShape::kDo) {
            Items(*test);
            End(Code::kExitUnlessZero, PassOutcome::kLoopEnds);
        }
        End(Code::kExit, PassOutcome::kLoopGoesOn);
        return Done();
    }

    // A program called by name: in no frame, nested once for itself.
    bool Program(const CProgram& program) {
        Nest(1);
        Items({program.Items(), program.Plan()});
        if (!ok_) return false;
        CompiledCode::Exit exit{PassOutcome::kNotRun, {}, {}};
        for (int level = top_ + code_.taken_; level >= 1; --level)
            exit.results.push_back(At(level));
        Op op = Make(Code::kExit);
        op.target = static_cast<std::uint16_t>(code_.exits_.size());
        code_.exits_.push_back(std::move(exit));
        Emit(op);
        return Done();
    }

private:
    static constexpr int Index(int index) { return index + CompiledCode::kTaken; }
    // The register level `level` (1 the last) holds as the code stands, and its own.
    Register& At(int level) { return at_[Index(top_ - level)]; }
    Register OwnRegister(int level) const { return LevelRegister(top_ - level); }

    bool Done() const { return ok_ && code_.ops_.size() < 0xFFFF; }
    bool Fail() { return ok_ = false; }

    // Makes sure `count` levels are there, taking reals from under the code where it has
    // fewer.
    bool Need(int count) {
        if (top_ - count < -CompiledCode::kTaken) return Fail();
        code_.taken_ = std::max(code_.taken_, count - top_);
        return ok_;
    }
    // A new level on top, holding `r`.
    bool Push(Register r) {
        if (top_ == CompiledCode::kLevels) return Fail();
        at_[Index(top_++)] = r;
        return true;
    }
    // The structures now `levels` deeper.
    void Nest(int levels) {
        nesting_ += levels;
        code_.nesting_ = std::max(code_.nesting_, nesting_);
    }
    static Op Make(Code code, Register to = 0, Register a = 0, Register b = 0) {
        Op op{};
        op.code = code;
        op.to = to;
        op.a = a;
        op.b = b;
        return op;
    }
    size_t Emit(Op op) {
        code_.ops_.push_back(op);
        switch (op.code) {
            case Code::kMove:
                held_[op.to] = held_[op.a];
                break;
            case Code::kSwap:
                std::swap(held_[op.a], held_[op.b]);
                break;
            case Code::kRot:
                std::tie(held_[op.to], held_[op.a], held_[op.b]) =
                    std::tuple(held_[op.a], held_[op.b], held_[op.to]);
                break;
            default:
                if (op.code < Code::kJumpIfZero) held_[op.to] = 0;  // computed
                break;
        }
        return code_.ops_.size() - 1;
    }
    // Points the jump at `at` to the next operation.
    void Land(size_t at) { code_.ops_[at].target = static_cast<std::uint16_t>(code_.ops_.size()); }

    // Level `level` comes to hold its own register, where it holds another.
    void Materialize(int level) {
        if (At(level) == OwnRegister(level)) return;
        Emit(Make(Code::kMove, OwnRegister(level), At(level)));
        At(level) = OwnRegister(level);
    }
    // Every level comes to hold its own register, so that two paths that meet agree.
    void OwnAll() {
        for (int level = 1; level <= top_ + code_.taken_; ++level) Materialize(level);
    }
    // An operation that computes level `level` into its own register from `op`'s operands.
    void Compute(int level, Op op) {
        op.to = OwnRegister(level);
        Emit(op);
        At(level) = OwnRegister(level);
    }

    // The frames inside the code: their locals' registers begin at `first`.
    struct Inner {
        SlotFrame* frame;
        Register first;
    };
    SlotFrame* Innermost() const { return inner_.empty() ? outer_ : inner_.back().frame; }
    // `count` registers for locals of the code's own; the first.
    Register Locals(size_t count) {
        if (locals_ + count > CompiledCode::kLocals) {
            Fail();
            return CompiledCode::kFirstLocal;
        }
        const auto first = static_cast<Register>(CompiledCode::kFirstLocal + locals_);
        locals_ += count;
        return first;
    }

    // The position in `values` of the first that is `same` as `value`, which is added
    // where none is; the compile fails where that would make more than `limit`.
    template <class T, class Same>
    size_t Find(std::vector<T>& values, const T& value, size_t limit, Same same) {
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&](const T& held) { return same(held, value); });
        if (found != values.end()) return static_cast<size_t>(found - values.begin());
        if (values.size() == limit) {
            Fail();
            return 0;
        }
        values.push_back(value);
        return values.size() - 1;
    }

    // The register of the local of a kSlot kind of step or a kStoreSlot step: one of the
    // code's own, or one of a frame around a pass.
    Register Slot(const Step& step) {
        if (step.frame < inner_.size())
            return static_cast<Register>(inner_[inner_.size() - 1 - step.frame].first + step.index);
        const CompiledCode::SlotRef ref{static_cast<std::uint8_t>(step.frame - inner_.size()),
                                        step.index};
        const size_t i = Find(code_.slots_, ref, CompiledCode::kSlots, [](auto a, auto b) {
            return a.frame == b.frame && a.index == b.index;
        });
        return static_cast<Register>(CompiledCode::kFirstSlot + i);
    }
    // The register of a literal (told apart bit by bit: 0 and -0 are two).
    Register Literal(double value) {
        const size_t i =
            Find(code_.literals_, value, CompiledCode::kLiterals, [](double a, double b) {
                return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
            });
        return static_cast<Register>(CompiledCode::kFirstLiteral + i);
    }

    // The steps of a clause, from its plan made in the frames it runs in.
    void Items(const Clause& clause) {
        if (clause.items.IsEmpty() || !ok_) return;
        SlotFrame* const frame = Innermost();
        const ClausePlan& plan = ClausePlan::For(clause.items, clause.plan, doc_, frame);
        if (plan.Frames() != (frame ? frame->Frames() : 0)) {
            Fail();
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
                Variable(step->Name());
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
                    Op op = Make(PairCode(step->pair), 0, At(2), At(1));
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
                // the frames inside, whose ends put it back.
                if (step->frame == 0 && Need(1))
                    Store(Slot(*step));
                else
                    Fail();
                return 2;
            case StepKind::kIf:
                If(step->Structure<CIfProgram>());
                return 1;
            case StepKind::kWhile:
                While(step->Structure<CWhileProgram>());
                return 1;
            case StepKind::kDo:
                Do(step->Structure<CDoProgram>());
                return 1;
            case StepKind::kCount:
                Count(step->Structure<CForProgram>());
                return 1;
            case StepKind::kLocal:
                Local(step->Structure<CLocalProgram>());
                return 1;
            default:
                Fail();
                return 1;
        }
    }

    // A variable's real. (One that holds anything else now, a program say, is taken to
    // hold it on every run: the code is not made.)
    void Variable(const CName& name) {
        const CItem& value = doc_.FindVariable(name);
        if ((value && value->GetClassId() != ClassId::Real) || !Push(0)) {
            Fail();
            return;
        }
        Op op = Make(Code::kVariable);
        op.name = &name;
        Compute(1, op);
        ReadsName(name);
    }
    void ReadsName(const CName& name) {
        Find(code_.names_, &name, SIZE_MAX,
             [](const CName* a, const CName* b) { return a->GetText() == b->GetText(); });
    }

    // A kVariableThenGet step: the position's step, then the element of the variable's
    // list at it.
    int Get(const Step* step, const Step* end) {
        if (end - step < 3 || step[2].kind != StepKind::kGet ||
            !(step[1].kind == StepKind::kReal || step[1].kind == StepKind::kVariable ||
              step[1].kind == StepKind::kSlot)) {
            Fail();
            return 1;
        }
        Steps(step + 1, end);
        if (!ok_) return 3;
        Op op = Make(Code::kGet, 0, At(1));
        op.name = &step->Name();
        Compute(1, op);
        ReadsName(step->Name());
        return 3;
    }

    // A store into a local: the levels that hold it as it was read keep that real.
    void Store(Register local) {
        for (int level = 2; level <= top_ + code_.taken_; ++level)
            if (At(level) == local) Materialize(level);
        if (At(1) != local) Emit(Make(Code::kMove, local, At(1)));
        --top_;
        if (local >= CompiledCode::kFirstSlot && local < CompiledCode::kFirstLocal)
            Find(code_.stored_, local, CompiledCode::kSlots, std::equal_to<>());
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
        if (secondOwn && firstOwn) {
            Emit(Make(Code::kSwap, 0, second, first));
            return;
        }
        if (secondOwn) Emit(Make(Code::kMove, OwnRegister(1), second));
        if (firstOwn) Emit(Make(Code::kMove, OwnRegister(2), first));
        At(2) = firstOwn ? OwnRegister(2) : first;
        At(1) = secondOwn ? OwnRegister(1) : second;
    }

    // The condition on level 1, taken off.
    Register Condition() {
        if (!Need(1)) return 0;
        const Register condition = At(1);
        --top_;
        return condition;
    }

    // "if": its condition, then each branch, which must leave as many levels.
    void If(const CIfProgram& structure) {
        Nest(1);
        Items({structure.Condition(), structure.ConditionPlan()});
        const Register condition = Condition();
        if (!ok_) return;
        const size_t skip = Emit(Make(Code::kJumpIfZero, 0, condition));
        OwnAll();
        const int top = top_;
        const auto held = held_;
        Items({structure.ThenBranch(), structure.ThenPlan()});
        OwnAll();
        const size_t over = Emit(Make(Code::kJump));
        Land(skip);
        const int thenTop = std::exchange(top_, top);
        const auto thenHeld = std::exchange(held_, held);
        Items({structure.ElseBranch(), structure.ElsePlan()});
        OwnAll();
        Land(over);
        if (top_ != thenTop) Fail();
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i] != thenHeld[i]) held_[i] = 0;
        Nest(-1);
    }

    // Loops: a pass ends with the levels as it began, each in its own register. Which
    // reals taken from under the code a loop changes is not followed.
    void ForgetTaken() {
        for (int level = 1; level <= CompiledCode::kTaken; ++level)
            held_[LevelRegister(-level)] = 0;
    }
    void While(const CWhileProgram& loop) {
        Nest(1);
        OwnAll();
        const int top = top_;
        const size_t head = code_.ops_.size();
        Items({loop.Test(), loop.TestPlan()});
        const Register condition = Condition();
        if (!ok_) return;
        const size_t out = Emit(Make(Code::kJumpIfZero, 0, condition));
        const int testTop = top_;
        const auto testAt = at_;
        Items({loop.Body(), loop.BodyPlan()});
        OwnAll();
        if (top_ != top) Fail();
        Op back = Make(Code::kLoop);
        back.target = static_cast<std::uint16_t>(head);
        Emit(back);
        Land(out);
        top_ = testTop;
        at_ = testAt;
        ForgetTaken();
        Nest(-1);
    }
    void Do(const CDoProgram& loop) {
        Nest(1);
        OwnAll();
        const int top = top_;
        const size_t head = code_.ops_.size();
        Items({loop.Body(), loop.BodyPlan()});
        Items({loop.Test(), loop.TestPlan()});
        const Register condition = Condition();
        OwnAll();
        if (top_ != top) Fail();
        Op back = Make(Code::kLoopIfZero, 0, condition);
        back.target = static_cast<std::uint16_t>(head);
        Emit(back);
        ForgetTaken();
        Nest(-1);
    }
    // A counted loop: "for" with its counter in a frame of its own, as a plan runs it
    // where the counter can wait; "start", whose first pass runs before any test.
    void Count(const CForProgram& loop) {
        if (!Need(2)) return;
        const Register start = At(2);
        const Register end = At(1);
        top_ -= 2;
        Nest(1);
        const bool named = loop.BindsCounter();
        if (named && !SlotFrame::CanWaitInside(Innermost(), 1)) {
            Fail();
            return;
        }
        const Register counter = Locals(2);
        const auto bound = static_cast<Register>(counter + 1);
        Emit(Make(Code::kMove, counter, start));
        Emit(Make(Code::kMove, bound, end));
        OwnAll();
        const int top = top_;
        const size_t head = code_.ops_.size();
        Op test = Make(Code::kJumpUnlessCounting, 0, counter, bound);
        test.step = loop.GetStep();
        const size_t out = named ? Emit(test) : 0;
        CItem hidden;
        std::optional<SlotFrame> frame;  // the counter's, as the loop runs in a plan
        if (named) inner_.push_back({&frame.emplace(loop, Innermost(), hidden), counter});
        Items({loop.Body(), loop.BodyPlan()});
        if (named) inner_.pop_back();
        OwnAll();
        if (top_ != top) Fail();
        Op count = Make(Code::kCount, counter);
        count.step = loop.GetStep();
        Emit(count);
        Op back = Make(named ? Code::kLoop : Code::kLoopWhileCounting, 0, counter, bound);
        back.step = loop.GetStep();
        back.target = static_cast<std::uint16_t>(head);
        Emit(back);
        if (named) Land(out);
        ForgetTaken();
        Nest(-1);
    }
    // "->": the last levels bound to its names, the last name to level 1, in registers of
    // their own while its body runs, nested as the structure and its body program.
    void Local(const CLocalProgram& structure) {
        const size_t count = structure.NameCount();
        if (!SlotFrame::CanWaitInside(Innermost(), count) || !Need(static_cast<int>(count))) {
            Fail();
            return;
        }
        Nest(2);
        const Register first = Locals(count);
        for (size_t i = 0; i < count; ++i)
            Emit(Make(Code::kMove, static_cast<Register>(first + i),
                      At(static_cast<int>(count - i))));
        top_ -= static_cast<int>(count);
        SlotFrame frame(structure, Innermost(), false);
        inner_.push_back({&frame, first});
        Items({structure.Body().Items(), structure.Body().Plan()});
        inner_.pop_back();
        Nest(-2);
    }

    // The end of a pass, or of its test: where the levels it took are back as many.
    void End(Code code, PassOutcome outcome) {
        if (!ok_) return;
        const bool tested = code != Code::kExit;
        const Register condition = tested ? Condition() : 0;
        if (!ok_) return;
        if (top_ != 0) {
            Fail();
            return;
        }
        CompiledCode::Exit exit{outcome, {}, {}};
        for (int level = 1; level <= code_.taken_; ++level)
            if (At(level) != OwnRegister(level) || held_[OwnRegister(level)] != level)
                exit.changed.emplace_back(static_cast<std::uint8_t>(level), At(level));
        Op op = Make(code, 0, condition);
        op.target = static_cast<std::uint16_t>(code_.exits_.size());
        code_.exits_.push_back(std::move(exit));
        Emit(op);
    }

    CompiledCode& code_;
    SlotFrame* const outer_;  // the innermost frame around a pass
    const CDocData& doc_;
    std::vector<Inner> inner_;
    size_t locals_ = 0;
    int top_ = 0;  // levels above the code's start
    int nesting_ = 0;
    // The register each level holds, from the deepest that the code may take.
    std::array<Register, CompiledCode::kTaken + CompiledCode::kLevels> at_{};
    // What each register holds: the real taken from that level under the code (1 the
    // last), or 0 for any other.
    std::array<int, CompiledCode::kRegisters> held_{};
    bool ok_ = true;
};

template <class Compile>
const CompiledCode* CompiledCode::Kept(const CodeSlot& slot, const CDocData& doc, Compile compile) {
    const std::uint32_t commands = doc.Commands().Serial();
    if (slot.made_ && slot.commandTable_ == commands) [[likely]]
        return slot.code_.get();
    slot.made_ = true;
    slot.commandTable_ = commands;
    auto code = std::make_unique<CompiledCode>();
    if (compile(*code))
        std::copy(code->literals_.begin(), code->literals_.end(),
                  code->registers_.begin() + kFirstLiteral);
    else
        code.reset();
    slot.code_ = std::move(code);
    return slot.code_.get();
}

const CompiledCode* CompiledCode::ForPass(const CodeSlot& slot, CodeShape shape, const Clause* test,
                                          const Clause& body, const PendingReals& pending,
                                          const CDocData& doc) {
    return Kept(slot, doc, [&](CompiledCode& code) {
        return CodeCompiler(code, pending.Frame(), doc).Pass(shape, test, body);
    });
}

const CompiledCode* CompiledCode::ForProgram(const CProgram& program, const CDocData& doc) {
    return Kept(program.Compiled(), doc, [&](CompiledCode& code) {
        return CodeCompiler(code, nullptr, doc).Program(program);
    });
}

namespace {

// Whether a loop's next pass may run: no stop pending, no flag raised.
inline bool MayLoop() {
    return !StopFlagged() && !RaisedErrorFlags();
}

}  // namespace

// Each operation ends by jumping straight to the code of the next one's kind, as RunSteps
// does (see there).
const CompiledCode::Exit* CompiledCode::Execute(double* r, const CDocData& doc) const {
    // In the order of Code.
    // clang-format off
    static void* const kRun[] = {
        &&variable, &&get, &&apply1, &&apply2, &&equal, &&notEqual, &&less, &&lessOrEqual,
        &&greater, &&greaterOrEqual, &&logicalAnd, &&logicalOr, &&logicalXor, &&move, &&swap,
        &&rot, &&ifte, &&count, &&jumpIfZero, &&jump, &&jumpUnlessCounting, &&loop,
        &&loopIfZero, &&loopWhileCounting, &&exitIfZero, &&exitUnlessZero, &&exit};
    // clang-format on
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
#define TARSEL_IN_LINE(label, function)       \
    label:                                    \
    r[op->to] = function(r[op->a], r[op->b]); \
    TARSEL_NEXT();
        TARSEL_IN_LINE(equal, RealEqual)
        TARSEL_IN_LINE(notEqual, RealNotEqual)
        TARSEL_IN_LINE(less, RealLess)
        TARSEL_IN_LINE(lessOrEqual, RealLessOrEqual)
        TARSEL_IN_LINE(greater, RealGreater)
        TARSEL_IN_LINE(greaterOrEqual, RealGreaterOrEqual)
        TARSEL_IN_LINE(logicalAnd, And)
        TARSEL_IN_LINE(logicalOr, Or)
        TARSEL_IN_LINE(logicalXor, Xor)
#undef TARSEL_IN_LINE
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
    count:
        r[op->to] += op->step;
        TARSEL_NEXT();
    jumpIfZero:
        if (r[op->a] != 0.0) TARSEL_NEXT();
    jump:
        op = first + op->target;
        TARSEL_GO();
    jumpUnlessCounting:
        if (CForProgram::InRange(r[op->a], r[op->b], op->step)) TARSEL_NEXT();
        op = first + op->target;
        TARSEL_GO();
    loop:
        if (!MayLoop()) return nullptr;
        op = first + op->target;
        TARSEL_GO();
    loopIfZero:
        if (r[op->a] != 0.0) TARSEL_NEXT();
        goto loop;
    loopWhileCounting:
        if (!CForProgram::InRange(r[op->a], r[op->b], op->step)) TARSEL_NEXT();
        goto loop;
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

// In line in both its callers, whose own loads and stores it joins.
[[gnu::always_inline]] inline const CompiledCode::Exit* CompiledCode::Run(
    const PendingReals& pending, const CDocData& doc, int& failures) const {
    double* const r = registers_.data();
    for (int level = 1; level <= taken_; ++level) r[kTaken - level] = pending.Value(level - 1);
    const Exit* const exit = Execute(r, doc);
    if (!exit || RaisedErrorFlags()) [[unlikely]] {
        if (RaisedErrorFlags()) ClearFloatingPointStatus();
        ++failures;
        return nullptr;
    }
    failures = 0;
    return exit;
}

PassRun::PassRun(const CompiledCode* pass, PendingReals& pending, CDocData& doc)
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
}

PassOutcome PassRun::RunPass() {
    const CompiledCode& pass = *pass_;
    const int taken = pass.taken_;
    if (failures_ >= CompiledCode::kFailuresToStop || StopFlagged() || pending_.Count() < taken ||
        (innermost_ && innermost_->IsBound()) || RaisedErrorFlags()) [[unlikely]]
        return PassOutcome::kNotRun;
    // Through locals: the compiler cannot tell that the registers are not the pointers.
    double* const r = pass.registers_.data();
    double* const* const slots = slots_.data();
    const int slotCount = slotCount_;
    for (int i = 0; i < slotCount; ++i) r[CompiledCode::kFirstSlot + i] = *slots[i];
    const CompiledCode::Exit* const exit = pass.Run(pending_, doc_, failures_);
    if (!exit) [[unlikely]]
        return PassOutcome::kNotRun;
    for (const std::uint8_t slot : pass.stored_) *slots[slot - CompiledCode::kFirstSlot] = r[slot];
    for (const auto& [level, from] : exit->changed) pending_.Set(level - 1, r[from]);
    return exit->outcome;
}

namespace {

// Binds the frames of locals waiting around a call where one of them binds one of `names`,
// as the ordinary way binds them all before the call. (Those that bind none of them are
// found by no one until the call returns, which then reads them where they wait.)
void BindFramesNaming(const std::vector<const CName*>& names, const PendingReals& pending,
                      CDocData& doc) {
    SlotFrame* const waiting = pending.WaitingFrame();
    for (const SlotFrame* frame = waiting; frame && !frame->IsBound(); frame = frame->Parent())
        for (size_t i = 0; i < frame->NameCount(); ++i)
            for (const CName* name : names)
                if (frame->NameAt(i).GetText() == name->GetText()) return waiting->Bind(doc);
}

}  // namespace

bool RunCompiledProgram(const CProgram& program, PendingReals& pending, CDocData& doc) {
    const CompiledCode* const code = CompiledCode::ForProgram(program, doc);
    if (!code || code->failures_ >= CompiledCode::kFailuresToStop || StopFlagged() ||
        doc.NestingDepth() + code->nesting_ > EvaluationNestingLimit() || RaisedErrorFlags() ||
        !pending.Ensure(code->taken_, doc))
        return false;
    // The program finds the locals of its callers that it looks for by name, as it would
    // there.
    if (!code->names_.empty()) BindFramesNaming(code->names_, pending, doc);
    const CompiledCode::Exit* const exit = code->Run(pending, doc, code->failures_);
    if (!exit) [[unlikely]]
        return false;
    for (int i = 0; i < code->taken_; ++i) pending.Pop();
    for (const std::uint8_t from : exit->results) pending.Push(code->registers_[from], doc);
    return true;
}

}  // namespace plan

}  // namespace tarsel
