// Compiled code: a pass of a loop that a plan runs ("while", "do", "for", "start"), or a
// program called by name from a plan, turned once into operations on registers where
// everything in it works on reals. Compiled code reads literals, the locals of its own
// "->" structures and counted loops, the locals that wait in frames around a pass (see
// SlotFrame), variables that hold reals and the real elements of list variables;
// computes with number functions; moves the reals as the stack commands would; chooses
// with "if" and `ifte`; loops; and stores into its own locals and those of the frame
// around a pass. The reals that it takes from under it are the last pending ones.
//
// Compiled code runs as a whole or not at all. It runs only where nothing can tell the
// difference from the ordinary way: while no stop is pending (so every break poll would
// answer no; a loop inside asks again on every pass), with room for the nesting of its
// structures, in the frames its plans were made in, with those frames waiting. Where
// any of its steps would not finish as the ordinary way finishes it (a variable that
// holds no real, a position that `get` refuses, a number function that fails or raises
// an error flag), nothing of what it did is kept: the flags are cleared and the pass or
// the program runs the ordinary way, which meets the same condition and does what it
// does with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programs/Plan.h"

namespace tarsel {

class CDocData;
class CItemList;
class CName;
class CProgram;

namespace plan {

class PendingReals;
class SlotFrame;

// The shape of a loop's compiled pass: the test, then the body while the test holds
// ("while"); the body, then the test that ends the loop ("do"); the body alone (counted
// loops).
enum class CodeShape : std::uint8_t { kWhile, kDo, kCount };

// An item list of a loop and its plan.
struct Clause {
    const CItemList& items;
    const PlanSlot& plan;
};

class CompiledCode {
public:
    // The compiled pass of a loop kept in `slot`: made when the loop first runs (in the
    // frames of `pending`), and again for another command table; null where the pass
    // holds anything that compiled code does not run. `test` is null for counted loops.
    static const CompiledCode* ForPass(const CodeSlot& slot, CodeShape shape, const Clause* test,
                                       const Clause& body, const PendingReals& pending,
                                       const CDocData& doc);
    // The same for a program called by name.
    static const CompiledCode* ForProgram(const CProgram& program, const CDocData& doc);

    enum class Code : std::uint8_t;
    struct Op;
    struct Exit;
    struct SlotRef {
        std::uint8_t frame;  // counted out from the innermost frame
        std::uint8_t index;
    };
    // The registers: the reals taken from the pending ones (the last of them at
    // kTaken - 1), the levels the code builds above them, the locals that wait around a
    // pass, the code's own locals, and its literals. A level of the stack that holds a
    // local or a literal as it was read is that local's or literal's register.
    static constexpr int kTaken = 6;
    static constexpr int kLevels = 24;
    static constexpr int kSlots = 16;
    static constexpr int kLocals = 32;
    static constexpr int kLiterals = 16;
    static constexpr int kFirstSlot = kTaken + kLevels;
    static constexpr int kFirstLocal = kFirstSlot + kSlots;
    static constexpr int kFirstLiteral = kFirstLocal + kLocals;
    static constexpr int kRegisters = kFirstLiteral + kLiterals;
    using Registers = std::array<double, kRegisters>;
    // Runs in a row that could not finish, after which a loop whose passes keep failing
    // (on reals whose computation raises a flag, say), or a program whose calls do, stops
    // trying.
    static constexpr int kFailuresToStop = 8;

    CompiledCode();
    ~CompiledCode();

private:
    friend class CodeCompiler;
    friend class PassRun;
    friend bool RunCompiledProgram(const CProgram& program, PendingReals& pending, CDocData& doc);

    // The code kept in `slot` for the current command table, made by `compile` where
    // there is none.
    template <class Compile>
    static const CompiledCode* Kept(const CodeSlot& slot, const CDocData& doc, Compile compile);

    // Runs the operations on the last `taken_` pending reals, the locals around already in
    // their registers: the exit they reach, or null where one of them cannot finish here
    // or a flag was raised (the flags then cleared). `failures` counts the runs in a row
    // that came to nothing.
    const Exit* Run(const PendingReals& pending, const CDocData& doc, int& failures) const;
    // The operations alone, on `registers`.
    const Exit* Execute(double* registers, const CDocData& doc) const;

    std::vector<Op> ops_;
    std::vector<Exit> exits_;
    std::vector<SlotRef> slots_;
    std::vector<double> literals_;
    std::vector<std::uint8_t> stored_;  // the slots that a pass stores into
    std::uint64_t frames_ = 0;          // the frames its plans were made in
    int taken_ = 0;                     // pending reals taken from under the code
    int nesting_ = 0;                   // the deepest nesting of its structures
    std::vector<const CName*> names_;   // the variables it looks up by name
    // The registers, its literals in theirs from the start. Kept here rather than on the
    // stack, where a loop's run would hold them at every level of a recursion through
    // it: code runs nothing else while it runs, so no other run needs them meanwhile.
    mutable Registers registers_;
    mutable int failures_ = 0;  // of a program's calls (see kFailuresToStop)
};

// The passes of one run of a loop: what every pass of the run shares (where the locals
// around wait, the literals) made ready once, and each pass run where it can (see above).
class PassRun {
public:
    // `pass` may be null: no pass then runs compiled.
    PassRun(const CompiledCode* pass, PendingReals& pending, CDocData& doc);
    PassRun(const PassRun&) = delete;
    PassRun& operator=(const PassRun&) = delete;

    PassOutcome Run() { return pass_ ? RunPass() : PassOutcome::kNotRun; }

private:
    PassOutcome RunPass();

    const CompiledCode* pass_;
    PendingReals& pending_;
    CDocData& doc_;
    SlotFrame* innermost_ = nullptr;  // the frame whose binding ends the passes, if any
    int failures_ = 0;                // of this run's passes
    int slotCount_ = 0;
    std::array<double*, CompiledCode::kSlots> slots_;
};

// Runs `program`, called by name on `pending`, as its compiled code where it can (see
// above): its arguments the last pending reals (taken from the stack where they are
// there), its results pending. False, with nothing done, otherwise.
bool RunCompiledProgram(const CProgram& program, PendingReals& pending, CDocData& doc);

}  // namespace plan
}  // namespace tarsel
