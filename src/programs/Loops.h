// Loops ("do ... until ... end", "while ... repeat ... end", counted "for" and "start"
// loops) and the structure that binds local variables ("->").
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "document/DocData.h"
#include "programs/Program.h"

namespace tarsel {

// A loop made of a test clause and a body clause: the fields, record and copy that the
// two kinds share.
template <class Derived, ClassId Id>
class CTestedLoop : public CBaseProgram {
public:
    static constexpr ClassId kClassId = Id;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CTestedLoop() : CBaseProgram(kClassId) {}
    CTestedLoop(CItemList test, CItemList body)
        : CBaseProgram(kClassId), test_(std::move(test)), body_(std::move(body)) {
        NestAround(test_);
        NestAround(body_);
    }

    const ClassRecord& GetClassRecord() const override { return Derived::kRecord; }
    void Store(CArchiveWriter& archive) const override {
        archive.WriteItemList(test_);
        archive.WriteItemList(body_);
    }
    void Load(CArchiveReader& archive, int) override {
        archive.ReadItemList(test_);
        archive.ReadItemList(body_);
        NestAround(test_);
        NestAround(body_);
    }
    CItem Clone() const override { return Make<Derived>(test_, body_); }

    const CItemList& Test() const { return test_; }
    const PlanSlot& TestPlan() const { return testPlan_; }
    const CItemList& Body() const { return body_; }
    const PlanSlot& BodyPlan() const { return bodyPlan_; }
    const CodeSlot& Passes() const { return passes_; }

protected:
    CItemList test_;
    CItemList body_;
    PlanSlot testPlan_;
    PlanSlot bodyPlan_;
    CodeSlot passes_;
};

// Runs the body, then the test, until the test gives a true condition.
class CDoProgram final : public CTestedLoop<CDoProgram, ClassId::DoProgram> {
public:
    static const ClassRecord kRecord;
    using CTestedLoop::CTestedLoop;

    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override;

    // The loop, with `clauses` running the body and the test, or a whole pass at once.
    template <class Clauses>
    void Loop(const Clauses& clauses) const {
        for (;;) {
            const PassOutcome ran = clauses.Pass();
            if (ran == PassOutcome::kLoopEnds) return;
            if (ran != PassOutcome::kNotRun) continue;
            ThrowIfAbortRequested(*this);
            clauses.Items(body_, bodyPlan_);
            if (clauses.Condition(test_, testPlan_)) return;
        }
    }
};

// Runs the test, and the body while the test gives a true condition.
class CWhileProgram final : public CTestedLoop<CWhileProgram, ClassId::WhileProgram> {
public:
    static const ClassRecord kRecord;
    using CTestedLoop::CTestedLoop;

    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override;

    // The loop, with `clauses` running the test and the body, or a whole pass at once.
    template <class Clauses>
    void Loop(const Clauses& clauses) const {
        for (;;) {
            const PassOutcome ran = clauses.Pass();
            if (ran == PassOutcome::kLoopEnds) return;
            if (ran != PassOutcome::kNotRun) continue;
            if (!clauses.Condition(test_, testPlan_)) return;
            ThrowIfAbortRequested(*this);
            clauses.Items(body_, bodyPlan_);
        }
    }
};

// Counted loop between two bounds taken from the stack: "for" exposes its counter as a
// local variable, "start" keeps it hidden.
class CForProgram final : public CBaseProgram {
public:
    static constexpr ClassId kClassId = ClassId::ForProgram;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    enum Kind : std::int32_t { kForKind = 0, kStartKind = 1 };

    CForProgram() : CBaseProgram(kClassId) {}
    CForProgram(Kind kind, bool hasStep, double step, Text name, CItemList body);

    double GetStep() const { return step_; }
    // Whether the loop binds its counter as a local ("start" does not).
    bool BindsCounter() const { return kind_ != kStartKind; }
    // The counter's name as the one name of a list (empty for "start"), for a plan that
    // keeps the counter as "->" keeps its locals.
    const CItemList& Counter() const { return counter_; }
    const FramesSlot& Frames() const { return frames_; }
    const CItemList& Body() const { return body_; }
    const PlanSlot& BodyPlan() const { return bodyPlan_; }
    // Whether a pass runs with the counter at `counter`. (Quiet comparisons: a bound that
    // is not a number ends the loop without an error.)
    bool InRange(double counter, double end) const { return InRange(counter, end, step_); }
    // The same for a loop of step `step` (compiled code keeps the step apart).
    static bool InRange(double counter, double end, double step) {
        return step > 0 ? std::islessequal(counter, end) : std::isgreaterequal(counter, end);
    }
    const CodeSlot& Passes() const { return passes_; }
    // The loop between bounds already taken, with `clauses` running the body, or a whole
    // pass at once.
    template <class Clauses>
    void Count(double start, double end, const Clauses& clauses) const {
        const auto body = [&] {
            if (clauses.Pass() == PassOutcome::kNotRun) clauses.Items(body_, bodyPlan_);
        };
        CountPasses(start, end, body);
    }

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    // Records of the first schema have no step field: their step is 1.
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override;

private:
    void CountPasses(double start, double end, BodyRef body) const;
    void RunStart(double start, double end, BodyRef body) const;
    void RunFor(double start, double end, BodyRef body) const;
    // Makes Counter() from the kind and the name.
    void NameCounter();

    Kind kind_ = kForKind;
    bool hasStep_ = false;
    double step_ = 1.0;
    Text name_;
    CItemList counter_;
    CItemList body_;
    PlanSlot bodyPlan_;
    CodeSlot passes_;
    FramesSlot frames_;
};

// Takes one object from the stack for each name, binds them as local variables and
// runs its program; the local variables are put back as they were afterwards.
class CLocalProgram final : public CBaseProgram {
public:
    static constexpr ClassId kClassId = ClassId::LocalProgram;
    static const ClassRecord kRecord;
    static constexpr bool Admits(ClassId id) { return id == kClassId; }

    CLocalProgram() : CBaseProgram(kClassId) {}
    // Every name must be a CName and the body a CProgram.
    CLocalProgram(CItemList names, CItem body);

    const ClassRecord& GetClassRecord() const override { return kRecord; }
    void Store(CArchiveWriter& archive) const override;
    // Refuses names that are not names and a body that is not a program.
    void Load(CArchiveReader& archive, int schema) override;
    CItem Clone() const override;
    Text ToText(TextForm form) const override;
    void Run() const override;
    Text GetLabel() const override;

    const CItemList& Names() const { return names_; }
    size_t NameCount() const { return names_.Count(); }
    const CName& NameAt(size_t i) const { return static_cast<const CName&>(*names_[i]); }
    const FramesSlot& Frames() const { return frames_; }
    const CProgram& Body() const { return static_cast<const CProgram&>(*body_); }
    // Binds the names, the last first, to what `take` gives, then runs `body` in the
    // frame of the locals. Run takes from the stack and runs the body program.
    // (In line, so that a plan's `take` and `body` run without calls through pointers.)
    template <class Take, class Body>
    void RunWith(Take take, Body body) const {
        CDocData& doc = CurrentDoc();
        // A frame that an error leaves stays as the error left it; only the frame's own
        // bookkeeping goes.
        struct Frame {
            CDocData& doc;
            const CDocData::LocalFrame opened = doc.OpenLocalFrame();
            bool closed = false;
            ~Frame() {
                if (!closed) doc.LeaveLocalFrame(opened);
            }
        } frame{doc};
        for (size_t i = names_.Count(); i-- > 0;) doc.BindLocal(NameAt(i), take());
        body();
        doc.CloseLocalFrame(frame.opened);
        frame.closed = true;
    }

private:
    CItemList names_;
    CItem body_;
    FramesSlot frames_;
};

// The bounds of a counted loop, taken from levels 2 and 1 (start and end).
std::pair<double, double> PopLoopBounds();

// Builders of the structures from their keyword runs, opener and closer included.
CItem BuildDo(std::span<const CItem> items);
CItem BuildWhile(std::span<const CItem> items);
CItem BuildFor(std::span<const CItem> items);
CItem BuildLocal(std::span<const CItem> items);

}  // namespace tarsel
