#include "engine/Error.h"

#include <cfenv>

#include "engine/StringTable.h"
#include "platform/MemoryBudget.h"

namespace tarsel {
namespace {

thread_local int g_evaluationNestingLimit = kMaxNesting;

}  // namespace

Text ErrorText(int number) {
    if (number < 1 || number > kErrUserAbort) return {};
    return StringLine(kTextErrors, static_cast<size_t>(number));
}

Text ErrorLine(int number, TextView commandName) {
    Text line = GetString(kTextErrorLine);
    const Text name = ToUpperAscii(commandName);
    const Text text = ErrorText(number);
    if (auto pos = line.find(u"%1"); pos != Text::npos) line.replace(pos, 2, name);
    if (auto pos = line.find(u"%2"); pos != Text::npos) line.replace(pos, 2, text);
    return line;
}

void RaiseOutOfMemory(TextView name) {
    ReleaseMemoryReserve();
    ClearFloatingPointStatus();
    throw xCommand(kErrInternal, Text(name));
}

void ClearFloatingPointStatus() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

namespace {

// What fetestexcept answers for the four error flags. It runs after every command, so on
// x86-64 the two status registers are read here directly, as the library reads them,
// without the call into it.
int RaisedErrorFlags() {
    constexpr int kErrorFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW;
#if defined(__x86_64__)
    unsigned int sse = 0;
    unsigned short x87 = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(sse)::"memory");
    __asm__ volatile("fnstsw %0" : "=am"(x87)::"memory");
    return static_cast<int>(sse | x87) & kErrorFlags;
#else
    return std::fetestexcept(kErrorFlags);
#endif
}

}  // namespace

void CheckFloatingPointStatus() {
    const int flags = RaisedErrorFlags();
    // Inexact results are no error and may stay flagged: clearing the flags costs more
    // than many a command, so it is done only when an error flag has to go.
    if (flags == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags & FE_DIVBYZERO) throw xCommand(kErrDivisionByZero);
    if (flags & FE_INVALID) throw xCommand(kErrInvalidOperation);
    if (flags & FE_OVERFLOW) throw xCommand(kErrOverflow);
    if (flags & FE_UNDERFLOW) throw xCommand(kErrUnderflow);
}

int EvaluationNestingLimit() {
    return g_evaluationNestingLimit;
}

void SetEvaluationNestingLimit(int limit) {
    g_evaluationNestingLimit = limit;
}

}  // namespace tarsel
