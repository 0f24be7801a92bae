#include "programs/Plan.h"

#include <iterator>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "commands/Elements.h"
#include "document/DocData.h"
#include "engine/CommandTable.h"
#include "engine/Error.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "platform/Platform.h"
#include "programs/ClausePlan.h"
#include "programs/CompiledCode.h"
#include "programs/Conditionals.h"
#include "programs/Loops.h"
#include "programs/PendingReals.h"
#include "programs/Program.h"

namespace tarsel {

namespace {

using namespace plan;

bool g_plansEnabled = true;

// Binds the locals of the frames around the items that run on `pending`, before a step
// that may look for variables by name or bind its own.
void BindFrames(const PendingReals& pending, CDocData& doc) {
    if (SlotFrame* frame = pending.WaitingFrame()) frame->Bind(doc);
}

// The real of a kSlot kind's local while it waits in its frame; null once the frame is
// bound, or where the plan runs with no frame around (the name is then looked up). While
// the innermost frame waits, the plan was made in these frames (see RunSteps), and its
// step finds its own.
inline double* SlotOf(const Step& step, const PendingReals& pending) {
    SlotFrame* frame = pending.WaitingFrame();
    if (!frame) return nullptr;
    if (step.frame != 0) {
        frame = frame->Out(step.frame);
        if (frame->IsBound()) return nullptr;
    }
    return &frame->Value(step.index);
}

// Puts the pending reals on the stack when an error leaves the scope it guards before
// Done, as the item rule would have left them there. (When memory has run out, what does
// not fit is lost: the failed line gives the stack back.) A guard, not a handler, so that
// an error passes the levels of a deep recursion without being caught and thrown again at
// each; told it is done rather than asking whether an error is under way, which costs two
// calls into the runtime on every call of a program.
class FlushOnError {
public:
    FlushOnError(PendingReals& pending, CDocData& doc) : pending_(&pending), doc_(doc) {}
    FlushOnError(const FlushOnError&) = delete;
    FlushOnError& operator=(const FlushOnError&) = delete;
    ~FlushOnError() {
        if (!pending_) return;
        try {
            pending_->Flush(doc_);
        } catch (const std::bad_alloc&) {
        }
    }
    // The scope ends without an error.
    void Done() { pending_ = nullptr; }

private:
    PendingReals* pending_;
    CDocData& doc_;
};

// A number function that failed: the error flags it raised are cleared, so that the
// ordinary way starts as the function did. (What it computes first may be another
// function: the callback that continues the number function, see Overload::continued.)
[[gnu::noinline]] bool Declined() {
    if (RaisedErrorFlags()) ClearFloatingPointStatus();
    return false;
}

// A number function applied as RunOnRealsInPlace applies it, its break poll taken after
// it (the function changes nothing, so no one can tell) and only when it succeeds: where
// it fails, the ordinary way computes it again, takes the poll and fails as the command
// does, so that the command is polled once either way. (`putBack` as for
// ThrowIfAbortRequested.)
template <class Compute, class PutBack = NothingToPutBack>
[[gnu::always_inline]] inline bool Computed(const Step& step, Compute compute, double& value,
                                            PutBack putBack = {}) {
    try {
        value = compute();
    } catch (...) {
        return Declined();
    }
    if (RaisedErrorFlags()) [[unlikely]]
        return Declined();
    ThrowIfAbortRequested(*step.command, putBack);
    return true;
}

// A command of two arguments on the two reals pending last.
[[gnu::always_inline]] inline bool ApplyToPending(const Step& step, PendingReals& pending) {
    double value = 0.0;
    if (!Computed(
            step, [&] { return step.pair(pending.Value(1), pending.Value()); }, value))
        return false;
    pending.Replace(2, value);
    return true;
}

// The same where fewer reals are pending, on the reals the stack holds taken among them.
// (Level 1 is looked at here as well as in TakeFromStack so that a command on other
// objects, which comes this way every time, fails without a further call.)
[[gnu::noinline]] bool ApplyShortOfReals(const Step& step, PendingReals& pending, CDocData& doc) {
    if (doc.Depth() == 0 || doc.Level(1)->GetClassId() != ClassId::Real) return false;
    return pending.Ensure(2, doc) && ApplyToPending(step, pending);
}

// A command of two arguments whose first is the real on level 1, its second pending: the
// result takes the first's place there when nothing else holds it, as it would in place;
// a real that others hold is taken among the pending reals instead. (Each test is made
// once: an owned level 1 of another class fails at once.)
[[gnu::noinline]] bool ApplyOnLevelOne(const Step& step, PendingReals& pending, CDocData& doc) {
    CItem* const last = doc.Stack().OwnedLast(1);
    if (!last) return ApplyShortOfReals(step, pending, doc);
    if (!*last || (*last)->GetClassId() != ClassId::Real) return false;
    if ((*last)->RefCount() != 1) return pending.Ensure(2, doc) && ApplyToPending(step, pending);
    auto* first = static_cast<CReal*>(last->MakeUnique());
    double value = 0.0;
    if (!Computed(
            step, [&] { return step.pair(first->Value(), pending.Value()); }, value))
        return false;
    first->SetValue(value);
    pending.Pop();
    return true;
}

[[gnu::always_inline]] inline bool Apply2(const Step& step, PendingReals& pending, CDocData& doc) {
    if (pending.Count() < 2) [[unlikely]] {
        return pending.Count() == 1 ? ApplyOnLevelOne(step, pending, doc)
                                    : ApplyShortOfReals(step, pending, doc);
    }
    return ApplyToPending(step, pending);
}

[[gnu::always_inline]] inline bool Apply1(const Step& step, PendingReals& pending, CDocData& doc) {
    double value = 0.0;
    if (!pending.Ensure(1, doc)) return false;
    if (!Computed(
            step, [&] { return step.real(pending.Value()); }, value))
        return false;
    pending.Replace(1, value);
    return true;
}

// The command of two arguments of `apply` on the pending real and `second`, in place of
// the pending real. `second` is the real of the step before, `literal` that step's object
// when it is one (see PendingReals::Push): a break stops the command with it on the stack.
[[gnu::always_inline]] inline bool ApplyTo(const Step& apply, double second,
                                           const CBaseStackObject* literal, PendingReals& pending,
                                           CDocData& doc) {
    double value = 0.0;
    if (pending.Count() < 1) return false;
    if (!Computed(
            apply, [&] { return apply.pair(pending.Value(), second); }, value,
            [&] { pending.Push(second, doc, literal); }))
        return false;
    pending.Replace(1, value);
    return true;
}

// The command of two arguments of `apply` on the reals of the two steps before it (see
// kSlotThenPair), its result pending. A break stops the command with both on the stack.
[[gnu::always_inline]] inline bool ApplyToPair(const Step& apply, double first, double second,
                                               const CBaseStackObject* literal,
                                               PendingReals& pending, CDocData& doc) {
    double value = 0.0;
    if (!Computed(
            apply, [&] { return apply.pair(first, second); }, value,
            [&] {
                pending.Push(first, doc);
                pending.Push(second, doc, literal);
            }))
        return false;
    pending.Push(value, doc);
    return true;
}

// Forced in line where the build optimizes: left to GCC, the step below became a call,
// and loops that call programs took some 10 % longer for the layout of RunSteps. Not in an
// unoptimized build, whose frames keep the locals of every step in line apart, each level
// of evaluation then needing more of the stack (see kEvaluationLevelBytes).
#if defined(__OPTIMIZE__)
#define TARSEL_INLINE_WHEN_OPTIMIZED [[gnu::always_inline]] inline
#else
#define TARSEL_INLINE_WHEN_OPTIMIZED inline
#endif

// A kSlotThenPair step and the two after it on the real of its local, `first`; false,
// with nothing done, where the second local or the command is not at hand.
TARSEL_INLINE_WHEN_OPTIMIZED bool ApplyToSlotPair(const Step* step, double first,
                                                  PendingReals& pending, CDocData& doc) {
    const Step& operand = step[1];
    const bool literal = operand.kind == StepKind::kRealThenApply2;
    const double* second = literal ? &operand.value : SlotOf(operand, pending);
    return second &&
           ApplyToPair(step[2], first, *second, literal ? operand.object : nullptr, pending, doc);
}
#undef TARSEL_INLINE_WHEN_OPTIMIZED

// A variable's real goes pending; a program runs on the pending reals; any other plain
// value goes on the stack as the item rule puts it there. Other programs, tags and names
// without a variable take the ordinary way.
void RunProgram(const CProgram& program, PendingReals& pending, CDocData& doc);

[[gnu::noinline]] bool RecallObject(const CItem& value, PendingReals& pending, CDocData& doc) {
    const ClassId id = value->GetClassId();
    if (id == ClassId::Program) {
        const auto& called = static_cast<const CProgram&>(*value);
        if (!called.Compiled().HoldsNone() && RunCompiledProgram(called, pending, doc)) return true;
        CItem program = value;  // the program may overwrite its variable
        BindFrames(pending, doc);
        FlushOnError flush(pending, doc);  // while its literals are there
        {
            const FrameScope called(pending, nullptr);
            RunProgram(static_cast<const CProgram&>(*program), pending, doc);
        }
        flush.Done();
        pending.Keep(std::move(program), doc);
        return true;
    }
    if (IsProgramClass(id) || id == ClassId::Tag) return false;
    pending.Flush(doc);
    doc.Push(value);
    return true;
}
[[gnu::always_inline]] inline bool Recall(const CItem& value, PendingReals& pending,
                                          CDocData& doc) {
    if (!value) return false;
    if (value->GetClassId() != ClassId::Real) return RecallObject(value, pending, doc);
    pending.Push(static_cast<const CReal&>(*value).Value(), doc);
    return true;
}
[[gnu::always_inline]] inline bool Recall(const Step& step, PendingReals& pending, CDocData& doc) {
    return Recall(doc.FindVariable(step.Name()), pending, doc);
}

// The real of a variable step's variable that holds one, else null.
[[gnu::always_inline]] inline const CReal* RealOf(const Step& step, const CDocData& doc) {
    return RealVariable(step.Name(), doc);
}

// `get` with the position pending and the list on level 1 under it.
[[gnu::noinline]] bool Get(const Step& step, PendingReals& pending, CDocData& doc) {
    if (pending.Count() != 1 || doc.Depth() == 0) return false;
    const CReal* element = RealElement(doc.Level(1).Get(), pending.Value());
    if (!element) return false;
    ThrowIfAbortRequested(*step.command);
    pending.Replace(1, element->Value());
    doc.Stack().DropLast();
    return true;
}

// The real a kReal, kVariable or kSlot step gives: its literal, the real of its local
// while that waits, or else the real of its variable; nothing where it gives anything
// else.
struct StepReal {
    double value;
    const CReal* object;  // the literal or the variable's real; null for a waiting local
};
[[gnu::always_inline]] inline std::optional<StepReal> RealOfStep(const Step& step,
                                                                 const PendingReals& pending,
                                                                 const CDocData& doc) {
    if (step.kind == StepKind::kReal)
        return StepReal{step.value, static_cast<const CReal*>(step.object)};
    if (step.kind == StepKind::kSlot)
        if (const double* local = SlotOf(step, pending)) return StepReal{*local, nullptr};
    if (const CReal* real = RealOf(step, doc)) return StepReal{real->Value(), real};
    return std::nullopt;
}

// A store or put into a local of a frame further out is undone when the frames inside
// end, as they end their own bindings: they bind for it.
void BindForLocalFurtherOut(const CName& name, PendingReals& pending, CDocData& doc) {
    if (SlotFrame* frame = pending.WaitingFrame(); frame && doc.FindsLocal(name)) frame->Bind(doc);
}

// A kVariableThenGet step and the two after it, at once (3 items run); where they have
// to run one by one, the variable alone (as RunSteps runs it).
[[gnu::noinline]] int GetFromVariable(const Step* step, PendingReals& pending, CDocData& doc) {
    const CItem& list = doc.FindVariable(step->Name());
    const Step& at = step[1];
    const std::optional<StepReal> placed = RealOfStep(at, pending, doc);  // a real position
    const double position = placed ? placed->value : 0.0;
    const CReal* element = placed ? RealElement(list.Get(), position) : nullptr;
    if (!element) return Recall(list, pending, doc) ? 1 : 0;
    ThrowIfAbortRequested(*step[2].command, [&] {  // `get` stops with the list and the position
        pending.Flush(doc);
        doc.Push(list);
        pending.Push(position, doc, at.kind == StepKind::kReal ? at.object : nullptr);
    });
    pending.Push(element->Value(), doc);
    return 3;
}

// The real of a kReal, kVariable or kSlot step as the object the item rule puts on the
// stack for it (a new one for a waiting local); empty where the step gives anything else.
CItem RealItemOf(const Step& step, const PendingReals& pending, const CDocData& doc) {
    const std::optional<StepReal> real = RealOfStep(step, pending, doc);
    if (!real) return {};
    return real->object ? CItem::Share(*real->object) : CItem::Real(real->value);
}

// A kPutThroughName step and the three after it, at once (4 items run); 0 where they
// have to run one by one.
[[gnu::noinline]] int PutThroughName(const Step* step, PendingReals& pending, CDocData& doc) {
    const CItem position = RealItemOf(step[1], pending, doc);
    const CItem value = position ? RealItemOf(step[2], pending, doc) : CItem();
    if (!value) return 0;
    const CCommandBase& put = *step[3].command;
    BindForLocalFurtherOut(step->Name(), pending, doc);
    const auto poll = [&] {
        ThrowIfAbortRequested(put, [&] {  // `put` stops with its arguments on the stack
            pending.Flush(doc);
            doc.Push(CItem::Share(step->Name()));
            doc.Push(position);
            doc.Push(value);
        });
    };
    try {
        const auto real = [](const CItem& item) -> const CReal& {
            return static_cast<const CReal&>(*item);
        };
        if (!PutRealThroughName(step->Name(), real(position), real(value), poll)) return 0;
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(put.GetName());
    }
    return 4;
}

// A kAppendThroughName step and the four items after it, at once (5 items run); 0 where
// they have to run one by one: the variable holds no list of its own (one that an undo
// snapshot shares, say, which the ordinary way copies), the real is none, or a stop is
// pending (for the break polls of `+` and `sto`, which change nothing before they poll).
[[gnu::noinline]] int AppendThroughName(const Step* step, PendingReals& pending, CDocData& doc) {
    if (StopFlagged()) return 0;
    const CName& name = step->Name();
    BindForLocalFurtherOut(name, pending, doc);
    const auto* list = As<CObjectList>(doc.ValueToChange(name));
    if (!list) return 0;
    Step real = step[1];  // its own kind, without the `+` it was joined with
    real.kind = KindAlone(real.kind);
    CItem element = RealItemOf(real, pending, doc);
    if (!element) return 0;
    try {
        const auto append = [&](CObjectList& own) { own.Append(std::move(element)); };
        doc.StoreVariable(name, Changed(*list, append));
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(step[2].command->GetName());
    }
    return 5;
}

// A kChooseProgram step and the one or two after it, at once (2 or 3 items run); 0 where
// they have to run one by one: without a pending condition, and while a stop is pending,
// for the break polls that `ift` or `ifte` and `eval` take before the program. The
// program is one of the list's own items, inside its frames as the list's structures
// are: it reads their locals where they wait. Its errors come out under the name of the
// command, as through `eval` from `ifte`.
[[gnu::noinline]] int ChooseProgram(const Step* step, PendingReals& pending, CDocData& doc) {
    const bool withElse = step[1].kind != StepKind::kIft;
    if (pending.Count() == 0 || StopFlagged()) return 0;
    const Step& command = step[withElse ? 2 : 1];
    const bool test = pending.Pop() != 0.0;
    const CBaseStackObject* const chosen =
        test ? step->object : (withElse ? step[1].object : nullptr);
    if (chosen) {
        try {
            RunProgram(static_cast<const CProgram&>(*chosen), pending, doc);
        } catch (...) {
            FailUnderName(*command.command);
        }
    }
    return withElse ? 3 : 2;
}

// The break poll of a store step's `sto`, which stops with the name above the value.
[[gnu::always_inline]] inline void PollStore(const Step& step, PendingReals& pending,
                                             CDocData& doc) {
    ThrowIfAbortRequested(*step.command, [&] {
        pending.Flush(doc);
        doc.Push(CItem::Share(step.Name()));
    });
}

[[gnu::noinline]] bool Store(const Step& step, PendingReals& pending, CDocData& doc) {
    if (!pending.Ensure(1, doc)) return false;
    BindForLocalFurtherOut(step.Name(), pending, doc);
    PollStore(step, pending, doc);
    const double value = pending.Pop();
    if (doc.StoreRealInPlace(step.Name(), value)) return true;
    try {
        doc.StoreVariable(step.Name(), CItem::Real(value));
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(step.command->GetName());
    }
    return true;
}

// The local of a kStoreSlot step, where the step may store into it there: while it
// waits in the innermost frame. A store into a local of a frame further out goes the
// ordinary way (see Store), with the frames bound.
double* SlotToStore(const Step& step, PendingReals& pending, CDocData& doc) {
    SlotFrame* const frame = pending.WaitingFrame();
    if (!frame) return nullptr;
    if (step.frame != 0) {
        frame->Bind(doc);
        return nullptr;
    }
    return &frame->Value(step.index);
}

// A kStoreSlot step while its local waits: the pending real, as Store stores it.
inline bool StoreInSlot(const Step& step, double& local, PendingReals& pending, CDocData& doc) {
    if (!pending.Ensure(1, doc)) return false;
    PollStore(step, pending, doc);
    local = pending.Pop();
    return true;
}

void RunSteps(const CItemList& items, const PlanSlot& slot, PendingReals& pending, CDocData& doc);

// Runs the items and leaves their pending reals to the caller. (An empty clause, as the
// condition of `if then ... end`, costs no call.)
[[gnu::always_inline]] inline void RunPlan(const CItemList& items, const PlanSlot& slot,
                                           PendingReals& pending, CDocData& doc) {
    if (!items.IsEmpty()) RunSteps(items, slot, pending, doc);
}

// The commonest condition of all, a command on a local and a literal real or another
// local (`n 2 <`, `b 0 >`), taken through its plan `plan` without a run of it: 1 or 0
// where it holds or not, -1 where the run has to take it. (The run then does it all
// again, as RunSteps would have.)
[[gnu::noinline]] int SlotPairCondition(const ClausePlan& plan, PendingReals& pending,
                                        CDocData& doc) {
    const SlotFrame* const frame = pending.WaitingFrame();
    if (!frame || !plan.IsFor(*frame)) return -1;
    const Step* const step = plan.begin();
    const double* const first = SlotOf(*step, pending);
    if (!first || !ApplyToSlotPair(step, *first, pending, doc)) return -1;
    return pending.Pop() != 0.0 ? 1 : 0;
}

// The condition of a structure: the last real pending, else level 1 as PopCondition
// takes it.
bool TakeCondition(const CItemList& items, const PlanSlot& slot, PendingReals& pending,
                   CDocData& doc) {
    if (const ClausePlan* plan = ClausePlan::SlotPairIn(slot, doc))
        if (const int taken = SlotPairCondition(*plan, pending, doc); taken >= 0) return taken != 0;
    RunPlan(items, slot, pending, doc);
    return pending.Count() == 0 ? PopCondition() : pending.Pop() != 0.0;
}

void RunLocal(const CLocalProgram& structure, PendingReals& pending, CDocData& doc);
void RunIf(const CIfProgram& structure, PendingReals& pending, CDocData& doc);

// A program that is one "->" or one "if" (the commonest bodies of all: a program's "->",
// and the "if" inside it) runs its structure at once, without a plan around it.
bool RunsAlone(const CItemList& items, PendingReals& pending, CDocData& doc) {
    if (items.Count() != 1) return false;
    const CBaseStackObject& object = *items[0];
    switch (StructureStep(object)) {
        case StepKind::kLocal:
            RunLocal(static_cast<const CLocalProgram&>(object), pending, doc);
            return true;
        case StepKind::kIf:
            RunIf(static_cast<const CIfProgram&>(object), pending, doc);
            return true;
        default:
            return false;
    }
}

// A program run by name, as ExecuteProgram runs it, on the pending reals of its caller.
[[gnu::noinline]] void RunProgram(const CProgram& program, PendingReals& pending, CDocData& doc) {
    const auto run = [&] {
        if (RunsAlone(program.Items(), pending, doc)) return true;  // its structure checked
        RunPlan(program.Items(), program.Plan(), pending, doc);
        return false;
    };
    ExecuteAs(program, doc.NestingDepth(), run);
}

// Leaves `frame` as an error leaves its structure, unless told the structure is done.
struct LeaveOnError {
    SlotFrame& frame;
    CDocData& doc;
    bool done = false;
    ~LeaveOnError() {
        if (!done) frame.Leave(doc);
    }
};

// Runs the body of `structure` with its locals waiting in `frame`, which an error leaves
// as it would leave the structure's frame of locals.
void RunInFrame(const CLocalProgram& structure, SlotFrame& frame, PendingReals& pending,
                CDocData& doc) {
    LeaveOnError leave{frame, doc};
    {
        const FrameScope inside(pending, &frame);
        RunProgram(structure.Body(), pending, doc);
    }
    leave.done = true;
    frame.Close(doc);
}

// "->" binds its names to the pending reals when there are enough of them, else to the
// levels of the stack; reals wait in a frame (see SlotFrame) where they can.
[[gnu::noinline]] void RunLocal(const CLocalProgram& structure, PendingReals& pending,
                                CDocData& doc) {
    const auto run = [&] {
        const size_t count = structure.NameCount();
        if (static_cast<size_t>(pending.Count()) < count) {
            pending.Flush(doc);
            if (doc.Depth() < count) throw xCommand(kErrTooFewArguments);
        }
        SlotFrame* const around = pending.Frame();
        if (SlotFrame::CanWaitInside(around, count) &&
            (static_cast<size_t>(pending.Count()) >= count || LevelsAreReals(count, doc))) {
            SlotFrame frame(structure, around, false);
            for (size_t i = count; i-- > 0;) {
                frame.Value(i) = pending.Count() > 0
                                     ? pending.Pop()
                                     : static_cast<const CReal&>(*doc.Pop()).Value();
            }
            RunInFrame(structure, frame, pending, doc);
            return true;  // the body checked, and the frame's closing computes nothing
        }
        BindFrames(pending, doc);  // the frames around bind before this one
        SlotFrame frame(structure, around, true);
        const FrameScope inside(pending, &frame);
        const auto take = [&] { return pending.Count() > 0 ? pending.TakeItem() : doc.Pop(); };
        const auto body = [&] { RunProgram(structure.Body(), pending, doc); };
        structure.RunWith(take, body);
        return false;
    };
    ExecuteAs(structure, doc.NestingDepth(), run);
}

// How a structure that a plan runs runs its clauses: on the pending reals of the items
// around it; a loop's whole passes through its compiled pass, where it has one.
struct ClausesOnTheArea {
    PendingReals& pending;
    CDocData& doc;
    PassRun* passes = nullptr;

    PassOutcome Pass() const { return passes ? passes->Run() : PassOutcome::kNotRun; }

    bool Condition(const CItemList& items, const PlanSlot& slot) const {
        return TakeCondition(items, slot, pending, doc);
    }
    void Items(const CItemList& items, const PlanSlot& slot) const {
        RunPlan(items, slot, pending, doc);
    }
};

// An "if" that takes its condition from the pending reals and has nothing to run on
// it (`if then ... end` on a false condition), in line: the break poll, the nesting
// level and the floating-point check of ExecuteAs, where none of them fails. False,
// with nothing done, otherwise.
inline bool SkipIf(const CIfProgram& structure, PendingReals& pending, CDocData& doc) {
    if (!structure.Condition().IsEmpty() || pending.Count() == 0) return false;
    const CItemList& chosen =
        pending.Value() != 0.0 ? structure.ThenBranch() : structure.ElseBranch();
    if (!chosen.IsEmpty() || doc.NestingDepth() >= EvaluationNestingLimit() || RaisedErrorFlags())
        return false;
    ThrowIfAbortRequested(structure);
    pending.Pop();
    return true;
}

[[gnu::noinline]] void RunIf(const CIfProgram& structure, PendingReals& pending, CDocData& doc) {
    ExecuteAs(structure, doc.NestingDepth(), [&] {
        structure.Branch(ClausesOnTheArea{pending, doc});
    });
}

// The compiled pass of a loop, in the frames of `pending`: "while" and "do", then counted
// loops.
template <class Loop>
const CompiledCode* PassOf(const Loop& loop, const PendingReals& pending, const CDocData& doc) {
    constexpr CodeShape shape =
        std::is_same_v<Loop, CWhileProgram> ? CodeShape::kWhile : CodeShape::kDo;
    const Clause test{loop.Test(), loop.TestPlan()};
    return CompiledCode::ForPass(loop.Passes(), shape, &test, {loop.Body(), loop.BodyPlan()},
                                 pending, doc);
}
const CompiledCode* PassOf(const CForProgram& loop, const PendingReals& pending,
                           const CDocData& doc) {
    return CompiledCode::ForPass(loop.Passes(), CodeShape::kCount, nullptr,
                                 {loop.Body(), loop.BodyPlan()}, pending, doc);
}

// "while" and "do".
template <class Loop>
[[gnu::noinline]] void RunLoop(const Loop& structure, PendingReals& pending, CDocData& doc) {
    ExecuteAs(structure, doc.NestingDepth(), [&] {
        PassRun passes(PassOf(structure, pending, doc), pending, doc);
        structure.Loop(ClausesOnTheArea{pending, doc, &passes});
    });
}

// A "for" loop whose counter waits in a frame of its own: the passes CForProgram counts,
// through the counter's entry once the frame is bound.
void CountInFrame(const CForProgram& structure, double start, double end, PendingReals& pending,
                  CDocData& doc) {
    CItem hidden;
    SlotFrame frame(structure, pending.Frame(), hidden);
    frame.Value(0) = start;
    LeaveOnError leave{frame, doc};
    {
        const FrameScope inside(pending, &frame);
        const TextView name = frame.NameAt(0).GetText();
        const std::uint32_t hash = HashText(name);
        const double step = structure.GetStep();
        PassRun passes(PassOf(structure, pending, doc), pending, doc);
        double counter = start;
        while (structure.InRange(counter, end)) {
            ThrowIfAbortRequested(structure);
            if (passes.Run() == PassOutcome::kNotRun)
                RunPlan(structure.Body(), structure.BodyPlan(), pending, doc);
            if (!frame.IsBound()) {
                counter = frame.Value(0) += step;
                continue;
            }
            // The body may have stored into the counter: count on from what it holds now.
            const std::optional<double> next = doc.IncrementLocal(name, hash, step);
            if (!next) throw xCommand(kErrBadArgumentType);
            counter = *next;
        }
    }
    leave.done = true;
    frame.Close(doc);
}

// A counted loop takes its bounds from the pending reals when both are there. The counter
// of a "for" loop waits in a frame (see SlotFrame) where it can.
[[gnu::noinline]] void RunCount(const CForProgram& structure, PendingReals& pending,
                                CDocData& doc) {
    ExecuteAs(structure, doc.NestingDepth(), [&] {
        const SlotFrame* const around = pending.Frame();
        const bool waits = structure.BindsCounter() && SlotFrame::CanWaitInside(around, 1);
        if (structure.BindsCounter() && !waits) BindFrames(pending, doc);  // before the counter
        double start = 0.0;
        double end = 0.0;
        if (pending.Count() >= 2) {
            end = pending.Pop();
            start = pending.Pop();
        } else {
            pending.Flush(doc);
            std::tie(start, end) = PopLoopBounds();
        }
        if (waits) return CountInFrame(structure, start, end, pending, doc);
        PassRun passes(PassOf(structure, pending, doc), pending, doc);
        structure.Count(start, end, ClausesOnTheArea{pending, doc, &passes});
    });
}

// The levels a stack command of a plan works on.
constexpr int ShuffledLevels(StepKind kind) {
    switch (kind) {
        case StepKind::kDup:
        case StepKind::kDrop:
            return 1;
        case StepKind::kRot:
            return 3;
        default:
            return 2;
    }
}

// dup, drop, swap, over, rot, dup2 and drop2 on pending reals.
[[gnu::always_inline]] inline bool Shuffle(const Step& step, PendingReals& pending, CDocData& doc) {
    if (!pending.Ensure(ShuffledLevels(step.kind), doc)) return false;
    ThrowIfAbortRequested(*step.command);
    switch (step.kind) {
        case StepKind::kDup:
            pending.Copy(1, doc);
            break;
        case StepKind::kDrop:
            pending.Pop();
            break;
        case StepKind::kSwap:
            pending.Swap();
            break;
        case StepKind::kOver:
            pending.Copy(2, doc);
            break;
        case StepKind::kRot:
            pending.Rotate();
            break;
        case StepKind::kDup2:
            pending.CopyPair(doc);
            break;
        default:
            pending.Pop();
            pending.Pop();
            break;
    }
    return true;
}

// ift and ifte on pending reals. The command pushes the real it chooses and runs `eval`,
// which leaves a real as it is: polled as the command, then as that `eval`, whose error
// the command reports under its own name.
[[gnu::noinline]] bool Choose(const Step& step, PendingReals& pending, CDocData& doc) {
    const bool withElse = step.kind == StepKind::kIfte;
    const int arity = withElse ? 3 : 2;
    if (!pending.Ensure(arity, doc)) return false;
    ThrowIfAbortRequested(*step.command);
    const bool test = pending.Value(arity - 1) != 0.0;
    if (!test && !withElse) {
        pending.Pop();
        pending.Pop();
        return true;
    }
    pending.Replace(arity, pending.Value(withElse && test ? 1 : 0));
    ThrowIfAbortRequested(*step.command);
    return true;
}

// The items of a step, the ordinary way.
[[gnu::noinline]] void EvaluateStepItems(const CItemList& items, size_t first, const Step& step,
                                         PendingReals& pending, CDocData& doc) {
    pending.Flush(doc);
    BindFrames(pending, doc);
    for (size_t i = first; i < first + step.span; ++i) EvaluateItem(items[i]);
}

// Runs the steps: each without the stack where it can (the common kinds in line, the
// others in functions of their own), else its items the ordinary way. A kind that runs
// two or three items at once moves on past them all.
//
// Each kind ends by jumping straight to the code of the next step's kind, through a
// table of label addresses (a GNU extension that GCC and Clang share), rather than back
// to one switch: a jump of its own for each kind is predicted from the kind before it,
// which saves some 8% of the time of a program that runs mostly in its plans.
void RunSteps(const CItemList& items, const PlanSlot& slot, PendingReals& pending, CDocData& doc) {
    const ClausePlan& plan = ClausePlan::For(items, slot, doc, pending.Frame());
    // A plan made in other frames (of a structure that a document shares between two
    // places, or that ran in others since) runs with the frames bound: every name is then
    // looked up. It is not made again, as it may be running further out.
    if (SlotFrame* frame = pending.WaitingFrame(); frame && !plan.IsFor(*frame)) [[unlikely]]
        frame->Bind(doc);
    const Step* step = plan.begin();
    const Step* const end = plan.end();
    double second = 0.0;
    // In the order of StepKind.
    // clang-format off
    static void* const kRun[] = {
        &&item, &&real, &&variable, &&slot, &&apply1, &&apply2, &&realThenApply2,
        &&variableThenApply2, &&slotThenApply2, &&slotThenPair, &&variableThenGet,
        &&slotThenGet, &&putThroughName, &&appendThroughName, &&chooseProgram,
        &&shuffle, &&shuffle, &&shuffle, &&shuffle, &&shuffle, &&shuffle, &&shuffle, &&get,
        &&choose, &&choose, &&store, &&storeSlot, &&runIf, &&runWhile, &&runDo, &&count,
        &&local};
    // clang-format on
    static_assert(std::size(kRun) == static_cast<size_t>(StepKind::kLocal) + 1);
#define TARSEL_NEXT(ran)                          \
    do {                                          \
        step += (ran);                            \
        if (step == end) return;                  \
        goto* kRun[static_cast<int>(step->kind)]; \
    } while (false)
    TARSEL_NEXT(0);  // to the first step, if any
item:
    EvaluateStepItems(items, static_cast<size_t>(step - plan.begin()), *step, pending, doc);
    TARSEL_NEXT(step->span);
realThenApply2:
    if (ApplyTo(step[1], step->value, step->object, pending, doc)) TARSEL_NEXT(2);
real:
    pending.Push(step->value, doc, step->object);
    TARSEL_NEXT(1);
slotThenGet:
    if (SlotOf(*step, pending)) goto slot;
variableThenGet:
    if (const int ran = GetFromVariable(step, pending, doc)) TARSEL_NEXT(ran);
    goto item;
putThroughName:
    if (const int ran = PutThroughName(step, pending, doc)) TARSEL_NEXT(ran);
    goto item;
appendThroughName:
    if (const int ran = AppendThroughName(step, pending, doc)) TARSEL_NEXT(ran);
    goto variable;
chooseProgram:
    if (const int ran = ChooseProgram(step, pending, doc)) TARSEL_NEXT(ran);
    goto item;
slotThenApply2:
    if (const double* value = SlotOf(*step, pending)) {
        second = *value;
        goto applyToValue;
    }
variableThenApply2:
    if (const CReal* value = RealOf(*step, doc)) {
        second = value->Value();
        goto applyToValue;
    }
variable:
    if (Recall(*step, pending, doc)) TARSEL_NEXT(1);
    goto item;
applyToValue:  // `second`, the real of a variable or local
    if (ApplyTo(step[1], second, nullptr, pending, doc)) TARSEL_NEXT(2);
    pending.Push(second, doc);  // as the variable alone
    TARSEL_NEXT(1);
slotThenPair:
    if (const double* first = SlotOf(*step, pending)) {
        if (ApplyToSlotPair(step, *first, pending, doc)) TARSEL_NEXT(3);
        pending.Push(*first, doc);  // the steps after it go on from its real
        TARSEL_NEXT(1);
    }
    goto variable;
slot:
    if (const double* value = SlotOf(*step, pending)) {
        pending.Push(*value, doc);
        TARSEL_NEXT(1);
    }
    goto variable;
apply1:
    if (Apply1(*step, pending, doc)) TARSEL_NEXT(1);
    goto item;
apply2:
    if (Apply2(*step, pending, doc)) TARSEL_NEXT(1);
    goto item;
shuffle:
    if (Shuffle(*step, pending, doc)) TARSEL_NEXT(1);
    goto item;
get:
    if (Get(*step, pending, doc)) TARSEL_NEXT(1);
    goto item;
choose:
    if (Choose(*step, pending, doc)) TARSEL_NEXT(1);
    goto item;
store:
    if (Store(*step, pending, doc)) TARSEL_NEXT(2);  // the name and `sto`
    goto item;
storeSlot:
    if (double* local = SlotToStore(*step, pending, doc)) {
        if (StoreInSlot(*step, *local, pending, doc)) TARSEL_NEXT(2);
        goto item;
    }
    goto store;
runIf:
    if (!SkipIf(step->Structure<CIfProgram>(), pending, doc))
        RunIf(step->Structure<CIfProgram>(), pending, doc);
    TARSEL_NEXT(1);
runWhile:
    RunLoop(step->Structure<CWhileProgram>(), pending, doc);
    TARSEL_NEXT(1);
runDo:
    RunLoop(step->Structure<CDoProgram>(), pending, doc);
    TARSEL_NEXT(1);
count:
    RunCount(step->Structure<CForProgram>(), pending, doc);
    TARSEL_NEXT(1);
local:
    RunLocal(step->Structure<CLocalProgram>(), pending, doc);
    TARSEL_NEXT(1);
#undef TARSEL_NEXT
}

// Runs `run` with an area of pending reals, which reaches the stack afterwards, and also
// when an error ends the run: the stack is then as the item rule would have left it.
template <class Run>
auto WithPendingReals(Run run) {
    CDocData& doc = CurrentDoc();
    PendingReals pending;
    FlushOnError flush(pending, doc);
    auto result = run(pending, doc);
    pending.Flush(doc);
    flush.Done();
    return result;
}

}  // namespace

void RunItems(const CItemList& items, const PlanSlot& slot) {
    if (!g_plansEnabled) return EvaluateItems(items);
    WithPendingReals([&](PendingReals& pending, CDocData& doc) {
        RunPlan(items, slot, pending, doc);
        return true;
    });
}

bool RunCondition(const CItemList& items, const PlanSlot& slot) {
    if (!g_plansEnabled) {
        EvaluateItems(items);
        return PopCondition();
    }
    return WithPendingReals([&](PendingReals& pending, CDocData& doc) {
        return TakeCondition(items, slot, pending, doc);
    });
}

void SetPlansEnabled(bool enabled) {
    g_plansEnabled = enabled;
}

}  // namespace tarsel
