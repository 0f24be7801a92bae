// Compiled passes: a pass of a loop that a plan runs ("while", "do", "for", "start"),
// turned once into operations on registers, where everything in it works on reals. A
// pass reads literals, the locals that wait in frames (see SlotFrame), variables that
// hold reals and the real elements of list variables; computes with number functions;
// moves the reals as the stack commands would; chooses with "if" and `ifte`; and stores
// into waiting locals. The reals that the pass takes from under it are the last pending
// ones, and it leaves as many as it took.
//
// A compiled pass runs as a whole or not at all. It runs only where nothing can tell the
// difference from the ordinary way: while no stop is pending (so every break poll would
// answer no), with room for the nesting of its structures, in the frames its plans were
// made in, with those frames waiting. Where any of its steps would not finish as the
// ordinary way finishes it (a variable that holds no real, a position that `get`
// refuses, a number function that fails or raises an error flag), the pass puts back
// the locals it stored into, clears the flags, and the loop runs that pass the ordinary
// way, which meets the same condition and does what it does with it. Nothing else a
// pass does is seen outside it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programs/Plan.h"

namespace tarsel {

class CDocData;
class CItemList;
class CName;

namespace plan {

class PendingReals;
class SlotFrame;

// The shape of a loop's pass: the test, then the body while the test holds ("while");
// the body, then the test that ends the loop ("do"); the body alone (counted loops).
enum class LoopShape : std::uint8_t { kWhile, kDo, kCount };

// An item list of a loop and its plan.
struct Clause {
    const CItemList& items;
    const PlanSlot& plan;
};

class CompiledPass {
public:
    // The compiled pass of a loop kept in `slot`: made when the loop first runs (in the
    // frames of `pending`), and again for another command table; null where the pass
    // holds anything a compiled pass does not run. `test` is null for counted loops.
    static const CompiledPass* For(const PassSlot& slot, LoopShape shape, const Clause* test,
                                   const Clause& body, const PendingReals& pending,
                                   const CDocData& doc);

    enum class Code : std::uint8_t;
    struct Op;
    struct Exit;
    struct SlotRef {
        std::uint8_t frame;  // counted out from the innermost frame
        std::uint8_t index;
    };
    // The registers: the reals taken from the pending ones under the pass (the last of
    // them at kTaken - 1), the levels the pass builds above them, the locals it reads or
    // stores, and the literals it reads. A level of the stack that holds a local or a
    // literal as it was read is that local's or literal's register.
    static constexpr int kTaken = 6;
    static constexpr int kLevels = 16;
    static constexpr int kSlots = 16;
    static constexpr int kLiterals = 16;
    static constexpr int kFirstSlot = kTaken + kLevels;
    static constexpr int kFirstLiteral = kFirstSlot + kSlots;
    static constexpr int kRegisters = kFirstLiteral + kLiterals;

    CompiledPass();
    ~CompiledPass();

private:
    friend class PassCompiler;
    friend class PassRun;

    // The exit the operations reach; null where one of them cannot finish here.
    const Exit* Execute(double* registers, const CDocData& doc) const;

    std::vector<Op> ops_;
    std::vector<Exit> exits_;
    std::vector<SlotRef> slots_;
    std::vector<double> literals_;
    std::vector<std::uint8_t> stored_;  // the slots that the pass stores into
    std::uint64_t frames_ = 0;          // the frames its plans were made in
    int taken_ = 0;                     // pending reals taken from under the pass
    int nesting_ = 0;                   // the deepest nesting of its structures
};

// The passes of one run of a loop: what every pass of the run shares (where its locals
// wait, its literals) made ready once, and each pass run where it can (see above).
class PassRun {
public:
    // `pass` may be null: no pass then runs compiled.
    PassRun(const CompiledPass* pass, PendingReals& pending, CDocData& doc);
    PassRun(const PassRun&) = delete;
    PassRun& operator=(const PassRun&) = delete;

    PassOutcome Run() { return pass_ ? RunPass() : PassOutcome::kNotRun; }

private:
    PassOutcome RunPass();

    // Passes in a row that could not finish, after which a loop whose passes keep failing
    // (on reals whose computation raises a flag, say) stops trying.
    static constexpr int kFailuresToStop = 8;

    const CompiledPass* pass_;
    PendingReals& pending_;
    CDocData& doc_;
    SlotFrame* innermost_ = nullptr;  // the frame whose binding ends the passes, if any
    int failures_ = 0;
    int slotCount_ = 0;
    std::array<double*, CompiledPass::kSlots> slots_;
    std::array<double, CompiledPass::kRegisters> registers_;
};

}  // namespace plan
}  // namespace tarsel
