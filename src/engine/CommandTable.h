// The command table: every built-in command with its overloads, chosen by the
// classes of the arguments on the stack.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Error.h"
#include "objects/Item.h"
#include "objects/Strings.h"
#include "platform/Platform.h"

namespace tarsel {

class CBaseProgram;
class CName;

// One parameter of an overload: an exact class, any program, or any object.
struct Param {
    enum class Kind : std::uint8_t { Exact, AnyProgram, AnyObject };
    Kind kind = Kind::AnyObject;
    ClassId id = ClassId::Real;

    constexpr bool Accepts(ClassId actual) const {
        switch (kind) {
            case Kind::Exact:
                return actual == id;
            case Kind::AnyProgram:
                return IsProgramClass(actual);
            case Kind::AnyObject:
                return true;
        }
        return false;
    }
    friend constexpr bool operator==(const Param&, const Param&) = default;
};

// Parameter types from the deepest stack level to level 1.
struct Signature {
    std::uint8_t arity = 0;
    std::array<Param, 3> params{};
    friend constexpr bool operator==(const Signature&, const Signature&) = default;
};

// The letters of the command table: R real, I integer, C complex, S string, N name,
// T tag, L list, V vector, M matrix, U unit value, P program, A any object.
Signature SignatureFromLetters(std::string_view letters);

using Callback = CItem (*)(const CBaseStackObject* const* arguments);

// `argument` changed by `change`, as a callback's result. A callback's arguments have
// left the stack, and the dispatcher holds them while the callback runs: one that no
// other handle holds (a list a loop builds, say) is seen by nothing else, so it changes
// in place; any other is cloned first.
template <class T, class Change>
CItem Changed(const T& argument, Change change) {
    CItem result = argument.RefCount() == 1 ? CItem::Share(argument) : argument.Clone();
    change(const_cast<T&>(static_cast<const T&>(*result)));
    return result;
}

struct Overload {
    Signature signature;
    Callback call = nullptr;
    // For an overload that, given real arguments, gives a new real of them and does
    // nothing else: that number function, which RunOnRealsInPlace applies directly.
    double (*real)(double) = nullptr;
    double (*realPair)(double, double) = nullptr;
    // The number function answers only where it raises no error flag and throws nothing:
    // elsewhere (a negative square root, say) the overload's callback gives what it
    // continues into, and that is the command's answer.
    bool continued = false;
};

template <class T>
constexpr Param ParamFor() {
    if constexpr (std::is_same_v<T, CBaseStackObject>) {
        return {Param::Kind::AnyObject, ClassId::Real};
    } else if constexpr (std::is_same_v<T, CBaseProgram>) {
        return {Param::Kind::AnyProgram, ClassId::Program};
    } else {
        return {Param::Kind::Exact, T::kClassId};
    }
}

template <auto F>
struct Binder;

// Binds a typed callback `CItem F(const T1&, ..., const TN&)`: the dispatcher has
// checked the classes, so the arguments are handed over as their parameter types.
template <class... T, CItem (*F)(const T&...)>
struct Binder<F> {
    static CItem Call(const CBaseStackObject* const* arguments) {
        return Invoke(arguments, std::index_sequence_for<T...>{});
    }
    template <size_t... I>
    static CItem Invoke(const CBaseStackObject* const* arguments, std::index_sequence<I...>) {
        return F(static_cast<const T&>(*arguments[I])...);
    }
    static constexpr Signature kSignature{static_cast<std::uint8_t>(sizeof...(T)),
                                          {ParamFor<T>()...}};
};

// One overload that a command family implements.
struct CommandImpl {
    std::string_view name;
    Overload overload;
};

template <auto F>
constexpr CommandImpl Def(std::string_view name) {
    return {name, {Binder<F>::kSignature, &Binder<F>::Call}};
}

// One row of the registry: text number, menu category, pushes-result flag and the
// overload letters in registration order ("" for a command without arguments).
struct CommandRow {
    int textNumber;
    int category;
    bool pushesResult;
    std::string_view overloads;
};

std::span<const CommandRow> CommandRegistry();

class CCommandBase {
public:
    CCommandBase(const CommandRow& row, Text name);

    const Text& GetName() const { return name_; }
    Text GetDescription() const;
    Text GetHp48Name() const;
    int GetCategory() const { return category_; }
    int GetArity() const { return arity_; }
    bool PushesResult() const { return pushesResult_; }
    bool IsAvailable() const { return !functions_.empty(); }
    const std::vector<Overload>& Functions() const { return functions_; }

    void AddFunction(const Overload& overload);
    // Takes the arguments off the stack, chooses the overload and calls it.
    CItem Execute() const;
    // What RunCommand tries first. When real arguments choose a number function and the
    // arguments are reals in a part of the stack that no snapshot shares, the result
    // takes an argument's place there, without popping and pushing, and the answer is
    // true. False, with nothing changed, where that does not apply.
    bool RunOnRealsInPlace() const { return (real_ || realPair_) && ApplyOnRealsInPlace(); }
    // The number function that real arguments choose, when it is one (of one argument or
    // of two, by the arity); null otherwise.
    // (A number function that fails may be continued by its callback, see
    // Overload::continued: only the general path tells a failure of the command.)
    double (*RealFunction() const)(double) { return real_; }
    double (*RealPairFunction() const)(double, double) { return realPair_; }

private:
    bool ApplyOnRealsInPlace() const;
    using Arguments = std::array<CItem, 3>;
    template <int N>
    CItem ExecuteWith() const;
    bool ArgumentsPresent(const std::array<const CBaseStackObject*, 3>& arguments) const;
    // The steps of widening, applied one after the other until an overload fits; raises
    // error 1 when none does.
    const Overload* WidenedOverload(Arguments& held,
                                    std::array<const CBaseStackObject*, 3>& arguments) const;
    // The first overload that accepts the arguments' classes as they are, or null. The
    // answer depends on the classes alone, so each combination is scanned for once.
    const Overload* ExactOverload(const CBaseStackObject* const* arguments) const;

    Text name_;
    int textNumber_;
    int category_;
    int arity_;
    bool pushesResult_;
    std::vector<Overload> functions_;
    // Per combination of argument classes: unknown, none, or 1 + the overload's index.
    mutable std::vector<std::uint8_t> exact_;
    // The number function of the overload that real arguments choose, when it is one.
    double (*real_)(double) = nullptr;
    double (*realPair_)(double, double) = nullptr;
    bool realContinued_ = false;
};

class CCommandList {
public:
    CCommandList();

    // The command of that name, ignoring the case of A..Z; null when there is none
    // (or its family is not part of this build).
    const CCommandBase* Find(TextView name) const;
    // The same for the text of `name`, remembered in the name object: every name of a
    // program asks again each time it is evaluated.
    const CCommandBase* Find(const CName& name) const {
        return name.commandTable_ == serial_ ? name.command_ : FindAndRemember(name);
    }
    size_t Count() const { return commands_.size(); }
    // Tells this table from those of other documents: what a name found in another table
    // may no longer mean here.
    std::uint32_t Serial() const { return serial_; }
    const CCommandBase& At(size_t index) const { return commands_[index]; }

private:
    static std::uint32_t NextSerial();
    const CCommandBase* FindAndRemember(const CName& name) const;

    struct FoldedHash {
        using is_transparent = void;
        size_t operator()(TextView text) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(TextView a, TextView b) const;
    };

    std::uint32_t serial_;  // tells the tables of successive documents apart
    std::vector<CCommandBase> commands_;
    std::unordered_map<Text, size_t, FoldedHash, FoldedEqual> byName_;
};

// Looks a name up in the current document's command table (null without a document).
const CCommandBase* FindCommand(TextView name);

// Nothing to put back before a command stops (see ThrowIfAbortRequested).
struct NothingToPutBack {
    void operator()() const {}
};

// A command's break poll, taken before it changes anything: error 20 under its name when
// the user has asked to stop. `putBack` first puts on the stack what the command would
// have found there and a plan took from elsewhere to run it at once.
template <class PutBack = NothingToPutBack>
[[gnu::always_inline]] inline void ThrowIfAbortRequested(const CCommandBase& command,
                                                         PutBack putBack = {}) {
    if (PollBreak()) [[unlikely]] {
        putBack();
        throw xCommand(kErrUserAbort, command.GetName());
    }
}

// Called in a handler: the exception being handled fails `command` under its name (the
// floating-point flags cleared), and running out of memory is error 19; any other
// exception goes on as it is.
[[noreturn]] void FailUnderName(const CCommandBase& command);

// RunCommand's general path: break poll, depth check, dispatch, floating-point check,
// result push; errors come out relabelled with the command's name.
void DispatchCommand(const CCommandBase& command);

// The one way a command runs: in place on reals where it can, else dispatched.
inline void RunCommand(const CCommandBase& command) {
    if (!command.RunOnRealsInPlace()) DispatchCommand(command);
}

}  // namespace tarsel
