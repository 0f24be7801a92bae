// Stack, variable and mode commands.
#include <algorithm>
#include <cmath>

#include "commands/Families.h"
#include "commands/Whole.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "objects/ObjectList.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "platform/Platform.h"
#include "programs/Program.h"

namespace tarsel {
namespace {

// Every command here works on the current document's stack or variables, so each one fetches it
// through this helper instead of keeping a reference of its own.
CDocData& Doc() {
    return CurrentDoc();
}

size_t CountOf(const CReal& count) {
    return StackCount(count.Value());
}

// Level 1 is the last entry of the stack list, so the top n levels are its final n entries. The
// depth is required first so that Count() - n names a real position.
void DropN(size_t n) {
    RequireDepth(n);
    CPersistentItemList& stack = Doc().Stack();
    stack.RemoveRange(stack.Count() - n, n);
}

// Copies the top n levels above themselves in their original order. For example, stack a b c with
// n = 2 becomes a b c b c. `first` is taken before any append, so the growing list never shifts
// the entries being copied.
void DupN(size_t n) {
    RequireDepth(n);
    CPersistentItemList& stack = Doc().Stack();
    const size_t first = stack.Count() - n;
    for (size_t i = 0; i < n; ++i) stack.Append(stack[first + i]);
}

// Level 0 does not exist, so a zero count is rejected before the depth check. Over is Pick(2).
void Pick(size_t n) {
    if (n == 0) throw xCommand(kErrBadArgumentValue);
    RequireDepth(n);
    Doc().Push(Doc().Level(n));
}

// Moves level n to level 1.
void Roll(size_t n) {
    if (n < 2) return;
    RequireDepth(n);
    CPersistentItemList& stack = Doc().Stack();
    if (CItem* const last = stack.OwnedLast(n)) {
        std::rotate(last, last + 1, last + n);
        return;
    }
    const size_t index = stack.Count() - n;
    CItem moved = stack[index];
    stack.RemoveAt(index);
    stack.Append(std::move(moved));
}

// Moves level 1 to level n.
void RollDown(size_t n) {
    // Rotating the block by n - 1 brings the last item to the front of it, so a b c with n = 3
    // becomes c a b. In the other path the item is taken off first, so the insert position counts
    // the shorter list. With 5 items and n = 3, 4 remain and the item goes in at index 2, which is
    // level 3.
    if (n < 2) return;
    RequireDepth(n);
    CPersistentItemList& stack = Doc().Stack();
    if (CItem* const last = stack.OwnedLast(n)) {
        std::rotate(last, last + n - 1, last + n);
        return;
    }
    CItem moved = stack.TakeLast();
    stack.InsertAt(stack.Count() - (n - 1), std::move(moved));
}

// A digit count of fix, sci and eng: 0..15, fractions cut toward zero.
int DigitsOf(const CReal& count) {
    const int digits = ToInt32(count.Value());
    if (digits < 0 || digits > 15) throw xCommand(kErrBadArgumentValue);
    return digits;
}

// Depth returns its count as the result. The commands below that change the stack themselves
// return an empty item instead.
CItem Depth() {
    return CItem::Real(static_cast<double>(Doc().Depth()));
}
CItem Clear() {
    Doc().Stack().Clear();
    return {};
}
CItem Drop() {
    DropN(1);
    return {};
}
CItem Drop2() {
    DropN(2);
    return {};
}
CItem DropCount(const CReal& n) {
    DropN(CountOf(n));
    return {};
}
CItem Dup() {
    DupN(1);
    return {};
}
CItem Dup2() {
    DupN(2);
    return {};
}
CItem DupCount(const CReal& n) {
    DupN(CountOf(n));
    return {};
}
CItem Over() {
    Pick(2);
    return {};
}
CItem PickCount(const CReal& n) {
    Pick(CountOf(n));
    return {};
}
// Swap and Rot are rolls of two and three levels.
CItem Swap() {
    Roll(2);
    return {};
}
CItem Rot() {
    Roll(3);
    return {};
}
CItem RollCount(const CReal& n) {
    Roll(CountOf(n));
    return {};
}
CItem RollDownCount(const CReal& n) {
    RollDown(CountOf(n));
    return {};
}

CItem EvalName(const CName& name) {
    EvaluateItem(Make<CName>(name.GetText(), false));
    return {};
}
CItem EvalProgram(const CBaseProgram& program) {
    ExecuteProgram(program);
    return {};
}
// The tagged object replaces the tag on the stack and is then evaluated, so eval on a tag
// evaluates its contents.
CItem EvalTag(const CTag& tag) {
    Doc().Push(tag.GetObject());
    EvaluateTopOfStack();
    return {};
}
// An object of any other type evaluates to itself: a clone is pushed.
CItem EvalObject(const CBaseStackObject& object) {
    Doc().Push(object.Clone());
    return {};
}

CItem Store(const CBaseStackObject& value, const CName& name) {
    // The variable takes a copy of what the stack shares; an object that left the stack
    // with no other holder is taken as it is.
    Doc().StoreVariable(name, value.RefCount() == 1 ? CItem::Share(value) : value.Clone());
    return {};
}
// The variable's stored item is returned as the command's result. A name with no variable is an
// error, not an empty result.
CItem Recall(const CName& name) {
    const CItem& value = Doc().FindVariable(name.GetText());
    if (!value) throw xCommand(kErrVariableNotFound);
    return value;
}
CItem PurgeName(const CName& name) {
    Doc().PurgeGlobal(name.GetText());
    return {};
}
// Names are purged in list order. A non-name entry stops the command, but the names before it stay
// purged.
CItem PurgeList(const CObjectList& list) {
    for (const CItem& item : list.Items()) {
        const auto* name = As<CName>(item);
        if (!name) throw xCommand(kErrBadArgumentType);
        Doc().PurgeGlobal(name->GetText());
    }
    return {};
}
// Only the entries that are names are listed, each as a new name built from its text.
CItem Vars() {
    CItemList names;
    for (const CItem& entry : Doc().GlobalVariables())
        if (const auto* variable = As<CName>(entry))
            names.Append(Make<CName>(variable->GetText(), false));
    return Make<CObjectList>(std::move(names));
}
CItem ClearVariables() {
    Doc().GlobalVariables().Clear();
    return {};
}

// Standard mode has no digit count, so it passes 0.
CItem Std() {
    Doc().SetDisplayMode(DisplayMode::Std, 0);
    return {};
}
CItem Fix(const CReal& n) {
    Doc().SetDisplayMode(DisplayMode::Fix, DigitsOf(n));
    return {};
}
CItem Sci(const CReal& n) {
    Doc().SetDisplayMode(DisplayMode::Sci, DigitsOf(n));
    return {};
}
CItem Eng(const CReal& n) {
    Doc().SetDisplayMode(DisplayMode::Eng, DigitsOf(n));
    return {};
}

// One instance per base, angle mode and coordinate mode, chosen in the table below.
template <Base B>
CItem SetBase() {
    Doc().SetBase(B);
    return {};
}
template <AngleMode A>
CItem SetAngle() {
    Doc().SetAngleMode(A);
    return {};
}
template <CoordinateMode M>
CItem SetCoordinates() {
    Doc().SetCoordinateMode(M);
    return {};
}

CItem Off() {
    GetPlatform().RequestClose();
    return {};
}

// Entries that share a command name, such as eval, sto, purge and sum+, differ only in their
// parameter types.
constexpr CommandImpl kCommands[] = {
    Def<&Depth>("depth"),
    Def<&Clear>("clear"),
    Def<&Drop>("drop"),
    Def<&Drop2>("drop2"),
    Def<&DropCount>("dropn"),
    Def<&Dup>("dup"),
    Def<&Dup2>("dup2"),
    Def<&DupCount>("dupn"),
    Def<&Over>("over"),
    Def<&PickCount>("pick"),
    Def<&Swap>("swap"),
    Def<&Rot>("rot"),
    Def<&RollCount>("roll"),
    Def<&RollDownCount>("rolld"),
    Def<&EvalName>("eval"),
    Def<&EvalProgram>("eval"),
    Def<&EvalTag>("eval"),
    Def<&EvalObject>("eval"),
    Def<&Store>("sto"),
    Def<&Recall>("rcl"),
    Def<&PurgeName>("purge"),
    Def<&PurgeList>("purge"),
    Def<&Vars>("vars"),
    Def<&ClearVariables>("clvar"),
    Def<&Std>("std"),
    Def<&Fix>("fix"),
    Def<&Sci>("sci"),
    Def<&Eng>("eng"),
    Def<&SetBase<Base::Bin>>("bin"),
    Def<&SetBase<Base::Oct>>("oct"),
    Def<&SetBase<Base::Dec>>("dec"),
    Def<&SetBase<Base::Hex>>("hex"),
    Def<&SetAngle<AngleMode::Deg>>("deg"),
    Def<&SetAngle<AngleMode::Grad>>("grad"),
    Def<&SetAngle<AngleMode::Rad>>("rad"),
    Def<&SetCoordinates<CoordinateMode::Rectangular>>("rct"),
    Def<&SetCoordinates<CoordinateMode::Polar>>("plr"),
    Def<&Off>("off"),
};

}  // namespace

std::span<const CommandImpl> StackCommands() {
    return kCommands;
}

}  // namespace tarsel
