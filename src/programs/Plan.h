// Plans: the item lists of programs and structures resolved once, so that real work runs
// without going through the stack. A plan knows each item's meaning (a real, a variable,
// a command on reals, a stack command, `get`, `ift` and `ifte`, a store into a quoted
// name, "if", "while", "do", a counted loop, "->"; a real or variable with the command
// that takes it, a local with a real or another local and the command, a list variable
// or local with its position and `get`, a quoted name with a position, a real and `put`,
// a list variable, a real, `+` and a store back into it, program literals with the `ift`
// or `ifte` that chooses one)
// and keeps the numbers such items compute in a few pending reals above the stack, which
// the structures inside the list and the programs it calls by name share, and the reals
// a "->" binds and the counter of a "for" loop in frames of slots until anything may look
// for them by name. A step that needs more reals than are pending takes those of the
// stack's last levels among them. Anything a plan cannot finish exactly as the item rule
// would (another object, an error of the command) first puts the pending reals on the
// stack and then goes the ordinary way; an error or break request that leaves the plan
// puts them there as it goes. Results, errors and break polls are the same either way
// (a step that takes fewer polls than its items would runs only while no stop is pending).
// Loops and programs called by name whose every step works on reals go further still:
// they run as compiled code (see CompiledCode.h), on the same terms.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "objects/Item.h"

namespace tarsel {

class CDocData;
namespace plan {
class ClausePlan;
class CompiledCode;
}  // namespace plan

// What a program or structure keeps beside each item list it runs: the list's plan,
// made when the list first runs.
class PlanSlot {
public:
    PlanSlot();
    ~PlanSlot();
    PlanSlot(const PlanSlot&) = delete;
    PlanSlot& operator=(const PlanSlot&) = delete;

private:
    friend class plan::ClausePlan;
    mutable std::unique_ptr<plan::ClausePlan> plan_;
};

// What a loop keeps beside its clauses, and a program beside its items: its compiled
// code (see CompiledCode.h), made when the loop first runs in a plan or the program is
// first called by name from one.
class CodeSlot {
public:
    CodeSlot();
    ~CodeSlot();
    CodeSlot(const CodeSlot&) = delete;
    CodeSlot& operator=(const CodeSlot&) = delete;

    // Whether none could be made: the question every call of a program asks first. (Such
    // a program is not tried again, not even for another command table.)
    bool HoldsNone() const { return made_ && !code_; }

private:
    friend class plan::CompiledCode;
    mutable std::unique_ptr<plan::CompiledCode> code_;
    mutable std::uint32_t commandTable_ = 0;
    mutable bool made_ = false;  // for that command table, even where none could be
};

// What a loop's compiled pass did: nothing (the loop runs the pass the ordinary way),
// or the whole pass, after which the loop ends or goes on.
enum class PassOutcome : std::uint8_t { kNotRun, kLoopEnds, kLoopGoesOn };

// What a "->" keeps beside its names for the plans that run it: the number of the
// frames of locals around it when it last ran.
class FramesSlot {
public:
    // The number of the frames of this "->" inside the frames numbered `around` (0 for
    // none): the same inside the same frames, a new one inside others, never one that
    // other frames had. (A plan keeps the number of the frames it was made in.) In line:
    // every frame of a plan asks it as it begins.
    std::uint64_t Inside(std::uint64_t around) const {
        if (around != around_) {
            static std::atomic<std::uint64_t> last = 0;
            around_ = around;
            number_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
        }
        return number_;
    }

private:
    mutable std::uint64_t around_ = ~std::uint64_t{0};
    mutable std::uint64_t number_ = 0;
};

// Evaluates `items` as EvaluateItems does, through the plan kept in `slot`.
void RunItems(const CItemList& items, const PlanSlot& slot);

// Runs `items` as RunItems does, then takes the condition from level 1 as PopCondition
// does.
bool RunCondition(const CItemList& items, const PlanSlot& slot);

// How a structure that runs by itself runs its clauses: each with pending reals of its
// own. (A structure that a plan runs has its clauses share those of the items around.)
// Structures take this as a template argument, so that what they do with their clauses
// is written once.
struct ClausesOnTheirOwn {
    bool Condition(const CItemList& items, const PlanSlot& slot) const {
        return RunCondition(items, slot);
    }
    void Items(const CItemList& items, const PlanSlot& slot) const { RunItems(items, slot); }
    static constexpr PassOutcome Pass() { return PassOutcome::kNotRun; }
};

// Whether RunItems uses plans (true by default). Off, every list is evaluated item by
// item: what the comparison tests set plans against.
void SetPlansEnabled(bool enabled);

}  // namespace tarsel
