/*
 * Builds each document's command table from the registry rows and the overloads the command
 * families implement, and runs commands against the stack. The CCommandList constructor makes one
 * CCommandBase per registry row. It adds the implemented overloads whose signatures match the
 * row's letters, in row order, and indexes the available commands by case-folded name. RunCommand
 * first tries ApplyOnRealsInPlace, which writes a number function's result into a real argument's
 * stack slot. Otherwise DispatchCommand polls for a break, checks depth and calls Execute, which
 * pops the arguments and picks an overload through the exact_ cache, widening classes when none
 * fits; failures are relabelled with the command's name.
 */
#include "engine/CommandTable.h"

#include <algorithm>
#include <exception>
#include <map>
#include <new>
#include <string>

#include "commands/Families.h"
#include "document/DocData.h"
#include "engine/Error.h"
#include "engine/StringTable.h"
#include "engine/Widening.h"
#include "objects/Real.h"
#include "objects/Strings.h"
#include "platform/Platform.h"

namespace tarsel {
namespace {

// One letter of the registry's overload strings, paired with the parameter it stands for.
struct ParamLetter {
    char letter;
    Param param;
};

constexpr ParamLetter kParamLetters[] = {
    {'R', {Param::Kind::Exact, ClassId::Real}},
    {'I', {Param::Kind::Exact, ClassId::Integer}},
    {'C', {Param::Kind::Exact, ClassId::Complex}},
    {'S', {Param::Kind::Exact, ClassId::CharString}},
    {'N', {Param::Kind::Exact, ClassId::Name}},
    {'T', {Param::Kind::Exact, ClassId::Tag}},
    {'L', {Param::Kind::Exact, ClassId::ObjectList}},
    {'V', {Param::Kind::Exact, ClassId::Vector}},
    {'M', {Param::Kind::Exact, ClassId::Matrix}},
    {'U', {Param::Kind::Exact, ClassId::RealUnit}},
    {'P', {Param::Kind::AnyProgram, ClassId::Program}},
    {'A', {Param::Kind::AnyObject, ClassId::Real}},
};

// Linear scan of kParamLetters; an unknown letter yields the default Param, which accepts any
// object.
constexpr Param LetterParam(char letter) {
    for (const ParamLetter& entry : kParamLetters)
        if (entry.letter == letter) return entry.param;
    return {};
}

// Calls `each` with the letters of every overload of a registry row, in order; a row
// without arguments has the one overload "".
template <class F>
void ForEachOverloadLetters(std::string_view overloads, F&& each) {
    // A do-while, so an empty row still calls `each` once with "", the overload of a command
    // without arguments; "RR R" gives "RR", then "R".
    do {
        const size_t blank = overloads.find(' ');
        each(overloads.substr(0, blank));
        // The explicit empty view ends the loop: after the last overload find gives npos, npos + 1
        // wraps to 0, and substr(0) would repeat that overload forever.
        overloads =
            blank == std::string_view::npos ? std::string_view{} : overloads.substr(blank + 1);
    } while (!overloads.empty());
}

// Overloads the families implement, by command name.
std::multimap<std::string_view, Overload> ImplementedOverloads() {
    // A multimap, because one name has several overloads; the constructor reads them back with
    // equal_range.
    std::multimap<std::string_view, Overload> implemented;
    for (std::span<const CommandImpl> family : AllCommandFamilies())
        for (const CommandImpl& impl : family) implemented.emplace(impl.name, impl.overload);
    return implemented;
}

const Overload* FindOverload(std::span<const Overload> overloads,
                             std::span<const ClassId> classes) {
    // The first fit in registration order wins, so an earlier overload shadows any later one that
    // accepts the same classes. Only classes.size() parameters are checked, so callers pass
    // exactly the arity's classes.
    for (const Overload& overload : overloads) {
        bool fits = true;
        for (size_t a = 0; a < classes.size() && fits; ++a)
            fits = overload.signature.params[a].Accepts(classes[a]);
        if (fits) return &overload;
    }
    return nullptr;
}

double RealValue(const CItem& real) {
    // Callers check that the class is Real before this cast.
    return static_cast<const CReal&>(*real).Value();
}

// The index of a combination of argument classes in a command's table of overloads.
size_t ClassKey(const CBaseStackObject* const* arguments, int count) {
    // A mixed-radix number with the first (deepest) argument most significant: with, say, 30
    // classes, classes 2 and 5 give 2*30+5 = 65. For ids below kClassIdCount it stays below
    // kClassIdCount^count, the size of exact_.
    size_t key = 0;
    for (int a = 0; a < count; ++a)
        key = key * kClassIdCount + static_cast<size_t>(arguments[a]->GetClassId());
    return key;
}

// Codes stored in exact_: 0xFF means not yet scanned, 0 means scanned with no fit, and any other
// value is 1 + an index into functions_.
constexpr std::uint8_t kUnknownOverload = 0xFF;
constexpr std::uint8_t kNoOverload = 0;

}  // namespace

Signature SignatureFromLetters(std::string_view letters) {
    Signature signature;
    // Arity is capped at 3, the size of params, so extra letters are ignored; "RI" gives arity 2
    // with Real, then Integer.
    signature.arity = static_cast<std::uint8_t>(std::min<size_t>(letters.size(), 3));
    for (size_t i = 0; i < signature.arity; ++i) signature.params[i] = LetterParam(letters[i]);
    return signature;
}

// ---------------------------------------------------------------- CCommandBase

CCommandBase::CCommandBase(const CommandRow& row, Text name)
    : name_(std::move(name)),
      textNumber_(row.textNumber),
      category_(row.category),
      arity_(static_cast<int>(row.overloads.substr(0, row.overloads.find(' ')).size())),
      pushesResult_(row.pushesResult) {
    // exact_ gets kClassIdCount^arity slots, one per key ClassKey can form; the arity is the
    // letter count of the row's first overload.
    size_t combinations = 1;
    for (int a = 0; a < arity_; ++a) combinations *= kClassIdCount;
    if (arity_ > 0) exact_.assign(combinations, kUnknownOverload);
}

void CCommandBase::AddFunction(const Overload& overload) {
    functions_.push_back(overload);
    // Only commands that push a result and take one or two arguments can run in place.
    if (!pushesResult_ || arity_ < 1 || arity_ > 2) return;
    // Real arguments choose the first overload that takes them. When that is this one, its
    // number function, if it has one, is what RunOnRealsInPlace applies.
    constexpr std::array<ClassId, 2> kReals = {ClassId::Real, ClassId::Real};
    // The number function is taken only from the overload that FindOverload picks for reals. Once
    // an earlier overload accepts reals, later ones return here, so this assignment happens at
    // most once per command and may store null.
    if (FindOverload(functions_, std::span(kReals).first(static_cast<size_t>(arity_))) !=
        &functions_.back())
        return;
    if (arity_ == 1)
        real_ = overload.real;
    else
        realPair_ = overload.realPair;
    realContinued_ = overload.continued;
}

const Overload* CCommandBase::ExactOverload(const CBaseStackObject* const* arguments) const {
    // A reference into the mutable cache, so the scan result is written back for the next call
    // with the same classes.
    std::uint8_t& known = exact_[ClassKey(arguments, arity_)];
    if (known == kUnknownOverload) [[unlikely]] {
        std::array<ClassId, 3> classes{};
        for (int a = 0; a < arity_; ++a) classes[a] = arguments[a]->GetClassId();
        const Overload* found =
            FindOverload(functions_, std::span(classes).first(static_cast<size_t>(arity_)));
        // Stores index + 1 to keep 0 free for no fit; the third overload (index 2) is stored as 3.
        known = found ? static_cast<std::uint8_t>(found - functions_.data() + 1) : kNoOverload;
    }
    return known == kNoOverload ? nullptr : &functions_[known - 1];
}

Text CCommandBase::GetDescription() const {
    return StringLine(textNumber_, 1);
}

Text CCommandBase::GetHp48Name() const {
    Text hp48 = StringLine(textNumber_, 2);
    return ToUpperAscii(hp48.empty() ? name_ : hp48);
}

inline CItem CCommandBase::Execute() const {
    // A command with no implemented overload fails with error 1. An arity above 2 goes through
    // ExecuteWith<3>, the most the argument arrays hold.
    if (functions_.empty()) throw xCommand(kErrBadArgumentType);
    switch (arity_) {
        case 0:
            return functions_.front().call(nullptr);
        case 1:
            return ExecuteWith<1>();
        case 2:
            return ExecuteWith<2>();
        default:
            return ExecuteWith<3>();
    }
}

// In line in Execute: a command is this and little more.
template <int N>
[[gnu::always_inline]] inline CItem CCommandBase::ExecuteWith() const {
    CDocData& doc = CurrentDoc();
    if (doc.Depth() < static_cast<size_t>(N)) throw xCommand(kErrBadArgumentType);
    // The arguments leave the stack before the call: a command may push and pop itself.
    Arguments held;
    std::array<const CBaseStackObject*, 3> arguments{};
    // Level 1 is popped first into the highest slot, so arguments[0] ends up the deepest, matching
    // Signature's order. held keeps each popped object alive.
    for (int a = N; a-- > 0;) {
        held[a] = doc.Pop();
        arguments[a] = held[a].Get();
        // A null item on the stack counts as a bad argument type.
        if (!arguments[a]) throw xCommand(kErrBadArgumentType);
    }
    // The overload known for these classes, read here for the common case.
    const std::uint8_t known = exact_[ClassKey(arguments.data(), N)];
    // ExactOverload's cache read, repeated inline so the common case skips the call.
    if (known != kUnknownOverload && known != kNoOverload) [[likely]] {
        return functions_[known - 1].call(arguments.data());
    }
    const Overload* chosen = ExactOverload(arguments.data());
    // WidenedOverload returns an overload or throws, so `chosen` is not null on the next line.
    if (!chosen) chosen = WidenedOverload(held, arguments);
    return chosen->call(arguments.data());
}

bool CCommandBase::ArgumentsPresent(const std::array<const CBaseStackObject*, 3>& arguments) const {
    for (int a = 0; a < arity_; ++a)
        if (!arguments[a]) return false;
    return true;
}

const Overload* CCommandBase::WidenedOverload(
    Arguments& held, std::array<const CBaseStackObject*, 3>& arguments) const {
    // The steps are cumulative. Each converts every argument still of class step.from; held owns
    // the converted objects while `arguments` points at them. The cache is consulted after each
    // step that changed something.
    for (const WideningStep& step : WideningSteps()) {
        bool changed = false;
        for (int a = 0; a < arity_; ++a) {
            if (held[a]->GetClassId() != step.from) continue;
            held[a] = step.widen(*held[a]);
            arguments[a] = held[a].Get();
            changed = true;
        }
        if (!changed) continue;
        // A widening that yields a null item is error 1.
        if (!ArgumentsPresent(arguments)) throw xCommand(kErrBadArgumentType);
        if (const Overload* chosen = ExactOverload(arguments.data())) return chosen;
    }
    throw xCommand(kErrBadArgumentType);
}

// ---------------------------------------------------------------- CCommandList

std::uint32_t CCommandList::NextSerial() {
    // A process-wide counter, so each table gets the serial one above the previous, starting at 1.
    static std::uint32_t last = 0;
    return ++last;
}

const CCommandBase* CCommandList::FindAndRemember(const CName& name) const {
    // A null result is remembered too, so a name that is no command is not looked up again in this
    // table.
    name.command_ = Find(name.GetText());
    name.commandTable_ = serial_;
    return name.command_;
}

size_t CCommandList::FoldedHash::operator()(TextView text) const {
    size_t hash = 14695981039346656037ull;
    // Folds each character's ASCII case before mixing it in, so names differing only in the case
    // of A..Z hash alike, as FoldedEqual requires.
    for (char16_t c : text) hash = (hash ^ FoldAsciiCase(c)) * 1099511628211ull;
    return hash;
}

bool CCommandList::FoldedEqual::operator()(TextView a, TextView b) const {
    return EqualsIgnoringAsciiCase(a, b);
}

CCommandList::CCommandList() : serial_(NextSerial()) {
    const auto implemented = ImplementedOverloads();
    const std::span<const CommandRow> registry = CommandRegistry();
    commands_.reserve(registry.size());
    for (const CommandRow& row : registry) {
        CCommandBase& command = commands_.emplace_back(row, StringLine(row.textNumber, 0));
        // Converted to UTF-8 because the implemented overloads are keyed by their family's
        // string_view names.
        const std::string name = ToUtf8(command.GetName());
        const auto matching = implemented.equal_range(name);
        ForEachOverloadLetters(row.overloads, [&](std::string_view letters) {
            const Signature wanted = SignatureFromLetters(letters);
            for (auto it = matching.first; it != matching.second; ++it) {
                // For each letter string, the first implemented overload with an equal signature
                // is added. Letters without an implementation are skipped, and implemented
                // overloads the row does not list are never added, so the row's order is
                // FindOverload's order.
                if (it->second.signature == wanted) {
                    command.AddFunction(it->second);
                    break;
                }
            }
        });
        // A command without overloads stays reachable through At and Count but not through Find;
        // for a repeated name, emplace keeps the first.
        if (command.IsAvailable()) byName_.emplace(command.GetName(), commands_.size() - 1);
    }
}

const CCommandBase* CCommandList::Find(TextView name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &commands_[found->second];
}

const CCommandBase* FindCommand(TextView name) {
    return HasCurrentDoc() ? CurrentDoc().Commands().Find(name) : nullptr;
}

[[noreturn, gnu::noinline]] void FailUnderName(const CCommandBase& command) {
    // `throw;` rethrows the exception being handled, so this must run in a catch block. An
    // xCommand is rethrown under this command's name, replacing any name it had; bad_alloc goes to
    // RaiseOutOfMemory; anything else propagates as it is.
    try {
        throw;
    } catch (const xCommand& error) {
        ClearFloatingPointStatus();
        throw xCommand(error.GetErrorNumber(), command.GetName());
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(command.GetName());
    }
}

namespace {

// What DispatchCommand makes of a failure of a command that RunOnRealsInPlace runs: the
// arguments leave the stack, then the exception being handled, or else the raised
// floating-point flags, fail the command under its name.
[[noreturn, gnu::noinline]] void FailInPlace(const CCommandBase& command, int arity) {
    CPersistentItemList& stack = CurrentDoc().Stack();
    // The arguments are dropped first, so the stack looks as it would had the general path popped
    // them before failing.
    for (int a = 0; a < arity; ++a) stack.DropLast();
    try {
        // With no exception in flight (reached after a flag check, not from a catch), the raised
        // flags become the error. Either way the catch supplies the active handler that
        // FailUnderName needs.
        if (const std::exception_ptr failure = std::current_exception())
            std::rethrow_exception(failure);
        RaiseFloatingPointError(RaisedErrorFlags());
    } catch (...) {
        FailUnderName(command);
    }
}

// The result of RunOnRealsInPlace when no argument is free to take it.
[[gnu::noinline]] void PutNewReal(CItem& slot, double value, int arity,
                                  const CCommandBase& command) {
    try {
        // Allocating the new real may throw; FailInPlace then drops the arguments and relabels the
        // exception, bad_alloc included.
        slot = CItem::Real(value);
    } catch (...) {
        FailInPlace(command, arity);
    }
}

// A continued number function (see Overload::continued) that fails leaves the command to
// the general path, with nothing changed: it is polled there, so it is polled here only
// once it has succeeded.
template <int N, class Function>
bool ApplyInPlace(const CCommandBase& command, Function function, bool continued) {
    CPersistentItemList& stack = CurrentDoc().Stack();
    CItem* const last = stack.OwnedLast(N);
    // Null here sends the command to the general path with nothing changed.
    if (!last) return false;
    for (int a = 0; a < N; ++a)
        if (!last[a] || last[a]->GetClassId() != ClassId::Real) return false;
    // A plain function is polled before computing; a continued one only after success, because a
    // failure goes to the general path, which polls.
    if (!continued) ThrowIfAbortRequested(command);
    // A throw or a raised error flag: the command fails here (in the handler of a throw,
    // where FailInPlace finds the exception), or, for a continued function, leaves no flag
    // behind for the general path.
    const auto failed = [&] {
        // A plain function's failure is final: FailInPlace drops the arguments and throws. A
        // continued one clears the flags and returns false, leaving the stack for DispatchCommand,
        // whose callback gives the answer.
        if (!continued) FailInPlace(command, N);
        ClearFloatingPointStatus();
        return false;
    };
    double value = 0.0;
    try {
        if constexpr (N == 1)
            value = function(RealValue(last[0]));
        else
            value = function(RealValue(last[0]), RealValue(last[1]));
    } catch (...) {
        return failed();
    }
    if (RaisedErrorFlags()) [[unlikely]]
        return failed();
    if (continued) ThrowIfAbortRequested(command);
    // The result goes into an argument no one else references: last[0] first, else (with two
    // arguments) last[1], moved down into last[0]. For 3 4 +, if only the 4 is unshared it becomes
    // 7 and moves down.
    if (last[0]->RefCount() == 1) {
        static_cast<CReal*>(last[0].MakeUnique())->SetValue(value);
    } else if (N == 2 && last[N - 1]->RefCount() == 1) {
        static_cast<CReal*>(last[N - 1].MakeUnique())->SetValue(value);
        last[0] = std::move(last[N - 1]);
    } else {
        PutNewReal(last[0], value, N, command);
    }
    // Two arguments leave one result, so the top slot is dropped.
    if constexpr (N == 2) stack.DropLast();
    return true;
}

}  // namespace

bool CCommandBase::ApplyOnRealsInPlace() const {
    // Only one of real_ and realPair_ is set, matching the arity, and RunOnRealsInPlace calls this
    // only when one is.
    return real_ ? ApplyInPlace<1>(*this, real_, realContinued_)
                 : ApplyInPlace<2>(*this, realPair_, realContinued_);
}

void DispatchCommand(const CCommandBase& command) {
    ThrowIfAbortRequested(command);
    CDocData& doc = CurrentDoc();
    // Too shallow a stack is error 5 under the command's name, before anything is popped.
    if (doc.Depth() < static_cast<size_t>(command.GetArity()))
        throw xCommand(kErrTooFewArguments, command.GetName());
    try {
        CItem result = command.Execute();
        // Flags the callback raised become errors 6 to 9 here, inside the try, so they too get the
        // command's name.
        CheckFloatingPointStatus();
        // A null result is not pushed, even by a command that pushes results.
        if (command.PushesResult() && result) doc.Push(std::move(result));
    } catch (...) {
        FailUnderName(command);
    }
}

}  // namespace tarsel
