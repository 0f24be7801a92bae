// The whole state of one calculator. Constructing a CDocData makes it the current
// document data, the one place through which commands, parsers and displays reach
// the stack, the variables and the modes.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "commands/StatisticsMatrix.h"
#include "commands/TVM.h"
#include "engine/CommandTable.h"
#include "objects/Integer.h"
#include "objects/Item.h"
#include "objects/PersistentItemList.h"
#include "objects/Real.h"
#include "objects/Strings.h"

namespace tarsel {

enum class AngleMode { Deg = 0, Grad = 1, Rad = 2 };
enum class CoordinateMode { Rectangular = 0, Polar = 1 };

// Notification codes handed to the document when a mode changes.
enum NotifyCode : int {
    kNotifyDisplayMode = 2,
    kNotifyBase = 3,
    kNotifyAngleMode = 4,
    kNotifyCoordinateMode = 5,
};

class CDocData {
public:
    static constexpr std::uint64_t kUndoLimit = 100;

    CDocData();
    virtual ~CDocData();
    CDocData(const CDocData&) = delete;
    CDocData& operator=(const CDocData&) = delete;

    // ---- stack: level 1 is the last element
    CPersistentItemList& Stack() { return stack_; }
    const CPersistentItemList& Stack() const { return stack_; }
    void Push(CItem item) { stack_.Append(std::move(item)); }
    CItem Pop() { return stack_.TakeLast(); }
    size_t Depth() const { return stack_.Count(); }
    const CItem& Level(size_t n) const { return stack_.FromEnd(n); }

    // ---- variables
    // Whoever may change a variable list through these has it count as changed.
    CItemList& GlobalVariables() {
        VariablesChanged();
        globalBucketsKnown_ = false;
        return globals_;
    }
    const CItemList& GlobalVariables() const { return globals_; }
    // The entries of the locals; one without a value stands for no local (see
    // PutLocalValue).
    const CItemList& LocalVariables() const { return locals_; }
    // Ends every local variable, and what the frames had written down of them.
    void ClearLocals();

    // ---- local frames. A "->" runs its program in a frame of its own: when the program
    // ends, the locals are put back as the frame found them. A local takes new values
    // in place; the first change a frame makes to a local that was there before it is
    // written down with the old value, and undone when the frame closes.
    struct LocalFrame {
        size_t count;         // locals when the frame opened
        size_t trail;         // records written down before it
        std::uint64_t outer;  // the frame it opened in
    };
    LocalFrame OpenLocalFrame() {
        const LocalFrame frame{locals_.Count(), trail_.size(), localFrame_};
        localFrame_ = ++lastLocalFrame_;
        return frame;
    }
    // The program ended: back to the locals the frame found.
    void CloseLocalFrame(const LocalFrame& frame);
    // The program failed: the locals stay as it left them (an outer frame, or the end
    // of the line, puts them back), and its records become the outer frame's.
    void LeaveLocalFrame(const LocalFrame& frame);
    // Value of the first local, then global, variable named exactly `name`; the shared
    // empty handle when there is none.
    const CItem& FindVariable(TextView name) const;
    // The same for a name object, which remembers the entry it found until the variable
    // lists next change: a program's names are looked up again and again.
    const CItem& FindVariable(const CName& name) const {
        if (name.variablesState_ != GenerationOf(name.GetTextHash())) LookUpAndRemember(name);
        return name.variable_ ? name.variable_->GetValue() : CItem::Empty();
    }
    // Whether `name` finds a local variable.
    bool FindsLocal(const CName& name) const {
        FindVariable(name);
        return name.variable_ && name.variable_->localFrame_ != 0 && name.variable_->GetValue();
    }
    // Stores into the local variable of that name if there is one, else into the global
    // one, which moves to the end of its list. A new name joins the global list.
    void StoreVariable(TextView name, CItem value);
    // The same for a name object, through the entry it remembers.
    void StoreVariable(const CName& name, CItem value);
    // Binds a local variable: any local of that name takes the value, else a new one is
    // made.
    void BindLocal(TextView name, CItem value);
    void BindLocal(const CName& name, CItem value) {
        // The entry the name remembers serves when it is a local (bound or not), as it
        // does for every "->" after the first that binds the name.
        FindVariable(name);
        if (const CName* entry = name.variable_; entry && entry->localFrame_ != 0)
            SetLocal(*entry, std::move(value));
        else
            BindLocalAfresh(name, std::move(value));
    }
    // Value of the first local variable of that name; the shared empty handle if none.
    const CItem& FindLocal(TextView name) const;
    // Ends the local variable of that name, if there is one. Only for a local made in
    // the frame running now.
    void UnbindLocal(TextView name);
    // A counted loop's increment: binds the first local variable of that name again to
    // the real it holds plus `step`, and answers the new value; nothing happens and
    // nothing is answered when the variable does not exist or does not hold a real.
    // `hash` is HashText(name), worked out once by the loop.
    std::optional<double> IncrementLocal(TextView name, std::uint32_t hash, double step) {
        const size_t index = CounterStillAt(name, hash) ? counterIndex_ : CounterIndex(name, hash);
        if (index == locals_.Count()) return std::nullopt;
        const auto& entry = static_cast<const CName&>(*locals_[index]);
        const auto* counter = As<CReal>(entry.GetValue());
        if (!counter) return std::nullopt;
        const double value = counter->Value() + step;
        if (!SetRealInPlace(entry, value)) SetLocal(entry, CItem::Real(value));
        return value;
    }
    // Stores a real into the variable that `name` finds, in place as IncrementLocal does;
    // false, with nothing changed, where that does not apply (then StoreVariable does the
    // store).
    bool StoreRealInPlace(const CName& name, double value) {
        FindVariable(name);
        return name.variable_ && SetRealInPlace(*name.variable_, value);
    }
    // The value of the variable that `name` finds, for a command that changes it and then
    // stores it back there as its new value: null unless nothing but that store can see
    // the change (ValueIsOwn).
    const CBaseStackObject* ValueToChange(const CName& name) {
        FindVariable(name);
        const CName* entry = name.variable_;
        return entry && ValueIsOwn(*entry) ? entry->GetValue().Get() : nullptr;
    }
    bool PurgeGlobal(TextView name);

    // ---- undo history: snapshots of the stack, oldest first. A snapshot is a copy of the
    // stack, which shares all but what changed since the snapshot before it.
    void PushSnapshot();
    void ResetHistory(std::uint64_t limit = kUndoLimit);
    size_t SnapshotCount() const { return history_.size(); }
    std::uint64_t UndoPosition() const { return undoPosition_; }
    void SetUndoPosition(std::uint64_t position) { undoPosition_ = position; }
    std::uint64_t UndoLimit() const { return undoLimit_; }
    // Replaces the stack by the handles of the snapshot at `position` (1 = newest).
    void RestoreSnapshot(std::uint64_t position);
    void DropNewestSnapshot() { history_.pop_back(); }

    // ---- commands
    const CCommandList& Commands() const { return commands_; }

    // ---- statistics matrix and time-value-of-money values
    CStatisticsMatrix& Statistics() { return statistics_; }
    const CStatisticsMatrix& Statistics() const { return statistics_; }
    CTVM& TVM() { return tvm_; }
    const CTVM& TVM() const { return tvm_; }

    // ---- modes
    void SetDisplayMode(DisplayMode mode, int digits);
    void SetBase(Base base);
    void SetWordSize(int size);
    void SetAngleMode(AngleMode mode);
    void SetCoordinateMode(CoordinateMode mode);
    void SetIndexWrapped(bool wrapped) { indexWrapped_ = wrapped; }
    void SetThousandsSeparator(bool on) { thousands_ = on; }
    void SetNotification(std::function<void(int)> notify) { notify_ = std::move(notify); }

    DisplayMode GetDisplayMode() const { return displayMode_; }
    int GetDigits() const { return digits_; }
    Base GetBase() const { return base_; }
    int GetWordSize() const { return wordSize_; }
    AngleMode GetAngleMode() const { return angleMode_; }
    double GetAngleFactor() const { return angleFactor_; }
    CoordinateMode GetCoordinateMode() const { return coordinateMode_; }
    bool IsIndexWrapped() const { return indexWrapped_; }
    bool GetThousandsSeparator() const { return thousands_; }

    // Sets the modes of a new document: STD, HEX, word size 64, RAD, RCT.
    void ApplyNewDocumentModes();

    // ---- last error
    void ClearLastError();
    void SetLastError(int number, Text name);
    int GetLastErrorNumber() const { return lastErrorNumber_; }
    const Text& GetLastErrorName() const { return lastErrorName_; }

    // Nesting depth of running programs and parsing, guarded against runaway recursion.
    int& NestingDepth() { return nesting_; }

private:
    // Whether the counter CounterIndex found last is still the one: no entry of its
    // name's bucket came or went since (entries never move within the list while they
    // stay), and it is the counter of this name (the one remembered entry serves every
    // loop).
    bool CounterStillAt(TextView name, std::uint32_t hash) const {
        return counterHash_ == hash && counterGeneration_ == GenerationOf(hash) &&
               counterIndex_ < locals_.Count() && locals_[counterIndex_].Get() == counterEntry_ &&
               static_cast<const CName&>(*counterEntry_).GetText() == name;
    }
    // Position of the local variable of that name (the count when there is none), which
    // is remembered for CounterStillAt.
    size_t CounterIndex(TextView name, std::uint32_t hash);
    void LookUpAndRemember(const CName& name) const;
    // The entry that FindVariable answers with, or null.
    const CName* LookUp(TextView name, std::uint32_t hash) const;
    // What a name remembers of the lists stays true until an entry of its text is added,
    // removed or replaced by another object: each such change moves on the generation of
    // the texts that share the entry's hash bucket. (An entry that takes a value in place,
    // or moves within its list, is still the one a lookup finds.)
    static constexpr size_t kNameBuckets = 256;
    static std::uint64_t& GenerationOf(std::uint32_t hash) {
        return nameGenerations_[hash % kNameBuckets];
    }
    static void NameChanged(std::uint32_t hash) { ++GenerationOf(hash); }
    static void NameChanged(const CItem& entry) {
        NameChanged(static_cast<const CName&>(*entry).GetTextHash());
    }
    // Anything may have changed: every name looks up again.
    static void VariablesChanged() {
        for (std::uint64_t& generation : nameGenerations_) ++generation;
    }
    // A new entry (`frame` as its localFrame_); names of its text look up again.
    static CItem MakeEntry(TextView name, std::uint32_t hash, CItem value, std::uint64_t frame);
    // Moves the global at `index` to the end with a new value; a new global at the count.
    void ReplaceGlobal(size_t index, TextView name, CItem value, std::uint32_t hash);
    // Gives a local entry a new value, written down first when the frame running now has
    // not yet done so.
    void SetLocal(const CName& entry, CItem value);
    // Whether nothing but a store into `entry` can see its value change: nothing else
    // holds the value, no frame keeps it to put back when it ends (a local made by an
    // outer frame does), and nothing else holds a global's entry (only the local list
    // holds a local's).
    bool ValueIsOwn(const CName& entry) const {
        const CItem& value = entry.GetValue();
        return value && value->RefCount() == 1 &&
               (entry.localFrame_ != 0 ? entry.localFrame_ == localFrame_ : entry.RefCount() == 1);
    }
    // Gives a variable entry's real a new value in place, with no store after it, where
    // the value is the entry's own and the store would keep the entry where it is (a
    // store moves a global to the end of the list, so only the global stored last
    // qualifies). Pass after pass of a loop, the number is not made again. False, with
    // nothing changed, otherwise.
    bool SetRealInPlace(const CName& entry, double value) {
        const auto* real = As<CReal>(entry.GetValue());
        if (!real || !ValueIsOwn(entry)) return false;
        if (entry.localFrame_ == 0 &&
            (globals_.IsEmpty() || globals_[globals_.Count() - 1].Get() != &entry))
            return false;
        const_cast<CReal*>(real)->SetValue(value);
        return true;
    }
    // Gives a local entry a value, or takes it away (an empty handle), and answers the
    // value it had. An entry without a value stays in the list and stands for no local:
    // lookups go on to the globals.
    CItem PutLocalValue(CName& entry, CItem value) {
        CItem old = std::exchange(entry.value_, std::move(value));
        if (static_cast<bool>(old) != static_cast<bool>(entry.value_)) BindingChanged(entry);
        return old;
    }
    // A local entry took a value or lost it: names that found it still find it, unless a
    // global of its text is what they must find while it has no value.
    void BindingChanged(const CName& entry) {
        if (MayBeGlobal(entry.GetTextHash())) GlobalMayBeFound(entry);
    }
    // The search of BindingChanged, for a name whose bucket holds a global.
    void GlobalMayBeFound(const CName& entry);
    // False when no global's text has a hash in the bucket of `hash`.
    bool MayBeGlobal(std::uint32_t hash) {
        if (!globalBucketsKnown_) MarkGlobalBuckets();
        return std::as_const(globalBuckets_)[hash % kNameBuckets];
    }
    void MarkGlobalBuckets();
    void BindLocal(TextView name, std::uint32_t hash, CItem value);
    // BindLocal of a name that found a global or nothing.
    void BindLocalAfresh(const CName& name, CItem value);

    void Notify(int code) const {
        if (notify_) notify_(code);
    }

    CPersistentItemList stack_;
    CItemList globals_;
    CItemList locals_;
    // The old values of locals that open frames changed, oldest first. An entry stays in
    // locals_ until ClearLocals, which clears the records too, so a record need not hold
    // its entry.
    struct TrailRecord {
        CName* entry;
        CItem value;
        std::uint64_t frame;  // the entry's localFrame_ before
    };
    std::vector<TrailRecord> trail_;
    // The name buckets of the globals' texts: a global that goes sets nothing back (a
    // bucket marked in vain costs a search), one that comes marks its bucket.
    std::bitset<kNameBuckets> globalBuckets_;
    bool globalBucketsKnown_ = false;
    std::uint64_t localFrame_ = 1;  // the frame running now; 1 outside every "->"
    std::uint64_t lastLocalFrame_ = 1;
    std::deque<CPersistentItemList> history_;
    std::uint64_t undoLimit_ = kUndoLimit;
    std::uint64_t undoPosition_ = 1;
    CCommandList commands_;
    CStatisticsMatrix statistics_;
    CTVM tvm_;
    int digits_ = 0;
    DisplayMode displayMode_ = DisplayMode::Std;
    Base base_ = Base::Hex;
    int wordSize_ = 64;
    AngleMode angleMode_ = AngleMode::Rad;
    double angleFactor_ = 1.0;
    CoordinateMode coordinateMode_ = CoordinateMode::Rectangular;
    std::function<void(int)> notify_;
    int lastErrorNumber_ = 0;
    Text lastErrorName_;
    bool indexWrapped_ = false;
    bool thousands_ = false;
    int nesting_ = 0;
    CDocData* previous_ = nullptr;
    // Where CounterIndex last found a counter, for the hash of its name and the generation
    // of that hash's bucket then.
    std::uint32_t counterHash_ = 0;
    std::uint64_t counterGeneration_ = 0;
    size_t counterIndex_ = 0;
    const CBaseStackObject* counterEntry_ = nullptr;

    friend CDocData& CurrentDoc();
    friend bool HasCurrentDoc();
    static CDocData* current_;
    static std::array<std::uint64_t, kNameBuckets> nameGenerations_;
};

// While one of these lives, object texts are written at full precision (STD without
// grouping, every bit of a binary integer, rectangular) whatever the document's modes.
class FullPrecisionScope {
public:
    FullPrecisionScope() { ++depth_; }
    ~FullPrecisionScope() { --depth_; }
    FullPrecisionScope(const FullPrecisionScope&) = delete;
    FullPrecisionScope& operator=(const FullPrecisionScope&) = delete;
    static bool Active() { return depth_ > 0; }

private:
    static thread_local int depth_;
};

// While one of these lives, the document shows numbers in STD and complex numbers in
// rectangular form, switched through the setters (so the views follow), so that texts
// taken out of the calculator hold every digit. The modes before are set back at the end.
class StdRectangularScope {
public:
    explicit StdRectangularScope(CDocData& doc) : format_(doc), coordinates_(doc) {
        doc.SetDisplayMode(DisplayMode::Std, 0);
        doc.SetCoordinateMode(CoordinateMode::Rectangular);
    }

    DisplayMode RememberedMode() const { return format_.mode; }
    int RememberedDigits() const { return format_.digits; }
    CoordinateMode RememberedCoordinates() const { return coordinates_.mode; }

private:
    // One member per mode, each setting its mode back, so that both come back even when
    // switching the second one fails.
    struct Format {
        explicit Format(CDocData& d) : doc(d), mode(d.GetDisplayMode()), digits(d.GetDigits()) {}
        ~Format() { doc.SetDisplayMode(mode, digits); }
        Format(const Format&) = delete;
        Format& operator=(const Format&) = delete;
        CDocData& doc;
        const DisplayMode mode;
        const int digits;
    };
    struct Coordinates {
        explicit Coordinates(CDocData& d) : doc(d), mode(d.GetCoordinateMode()) {}
        ~Coordinates() { doc.SetCoordinateMode(mode); }
        Coordinates(const Coordinates&) = delete;
        Coordinates& operator=(const Coordinates&) = delete;
        CDocData& doc;
        const CoordinateMode mode;
    };
    const Format format_;
    const Coordinates coordinates_;
};

// The current document data. Only valid while one exists. Every command reaches the
// document through it, so it is read inline.
inline CDocData& CurrentDoc() {
    return *CDocData::current_;
}
inline bool HasCurrentDoc() {
    return CDocData::current_ != nullptr;
}

}  // namespace tarsel
