// The one error type of calculation: an error number and the name of the command
// that failed (empty until a command or program runner fills it in).
#pragma once

#include <cfenv>
#include <exception>

#include "objects/Text.h"

namespace tarsel {

enum ErrorNumber : int {
    kErrBadArgumentType = 1,
    kErrInvalidSyntax = 2,
    kErrInvalidDimension = 3,
    kErrBadArgumentValue = 4,
    kErrTooFewArguments = 5,
    kErrDivisionByZero = 6,
    kErrInvalidOperation = 7,
    kErrOverflow = 8,
    kErrUnderflow = 9,
    kErrDenormal = 10,
    kErrInexact = 11,
    kErrVariableNotFound = 12,
    kErrInvalidUnit = 13,
    kErrStatColumns = 14,
    kErrStatEmpty = 15,
    kErrStatInsufficient = 16,
    kErrStatIndependent = 17,
    kErrStatDependent = 18,
    kErrInternal = 19,
    kErrUserAbort = 20,
};

class xCommand : public std::exception {
public:
    explicit xCommand(int number, Text commandName = {})
        : number_(number), commandName_(std::move(commandName)) {}

    int GetErrorNumber() const { return number_; }
    const Text& GetCommandName() const { return commandName_; }
    const char* what() const noexcept override { return "tarsel calculation error"; }

private:
    int number_;
    Text commandName_;
};

// Text of error `number` (1..20), empty for any other number.
Text ErrorText(int number);

// The status-line text "%1 error:  %2" for an error number and command name.
Text ErrorLine(int number, TextView commandName);

// Raises error 19 under `name` for a calculation that ran out of memory, after giving the
// memory reserve back (MemoryBudget.h), so that the error and the end of the line find room.
[[noreturn]] void RaiseOutOfMemory(TextView name);

// Clears the floating-point exception flags.
void ClearFloatingPointStatus();

// The floating-point exception flags that are errors; inexact and denormal results are
// not.
inline constexpr int kFloatingPointErrorFlags =
    FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW;

// The error flags raised (what fetestexcept answers for them). It runs after every
// command, so on x86-64 the two status registers are read here directly, as the library
// reads them, without the call into it.
inline int RaisedErrorFlags() {
#if defined(__x86_64__)
    unsigned int sse = 0;
    unsigned short x87 = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(sse)::"memory");
    __asm__ volatile("fnstsw %0" : "=am"(x87)::"memory");
    return static_cast<int>(sse | x87) & kFloatingPointErrorFlags;
#else
    return std::fetestexcept(kFloatingPointErrorFlags);
#endif
}

// Clears the flags and raises the error of the most important of `flags`.
[[noreturn]] void RaiseFloatingPointError(int flags);

// Reads and clears the floating-point flags; raises error 6, 7, 8 or 9 for division by
// zero, invalid operation, overflow or underflow (in that order of precedence).
// Inexact and denormal results are never errors.
inline void CheckFloatingPointStatus() {
    // Inexact results are no error and may stay flagged: clearing the flags costs more
    // than many a command, so it is done only when an error flag has to go.
    if (const int flags = RaisedErrorFlags()) [[unlikely]]
        RaiseFloatingPointError(flags);
}

// Runs `compute` without letting the exception flags it raises escape: helper
// arithmetic (rounding cleanups and the like) must never fail a command by itself.
template <class F>
auto WithoutFloatingPointFlags(F&& compute) -> decltype(compute());

// Nesting limit for parsing, archive loading and the nesting of objects, and the
// evaluation limit of a thread whose owner set none. Deeper structures end with error 19
// instead of exhausting the C++ stack.
inline constexpr int kMaxNesting = 1000;

// How deeply programs may run programs on the calling thread. Each level takes C++ stack,
// so only the owner of a thread knows how many its stack holds: every thread starts
// at kMaxNesting, which the 8 MiB of a main thread hold in every build.
namespace detail {
extern thread_local constinit int g_evaluationNestingLimit;
}
// (In line: every program and structure that runs asks.)
inline int EvaluationNestingLimit() {
    return detail::g_evaluationNestingLimit;
}
void SetEvaluationNestingLimit(int limit);

// Counts one level of nesting for as long as it lives; raises error 19 past `limit`.
class NestingGuard {
public:
    explicit NestingGuard(int& depth, int limit = kMaxNesting) : depth_(depth) {
        if (++depth_ > limit) {
            --depth_;
            throw xCommand(kErrInternal);
        }
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

template <class F>
auto WithoutFloatingPointFlags(F&& compute) -> decltype(compute()) {
    const int before = RaisedErrorFlags();
    auto result = compute();
    // Clearing flags is slow; it is needed only when the helper raised an error flag.
    if (const int raised = RaisedErrorFlags() & ~before) std::feclearexcept(raised);
    return result;
}

}  // namespace tarsel
