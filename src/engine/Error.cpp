/*
 * Turns error numbers into texts, raises the out-of-memory and floating-point errors, and keeps
 * each thread's evaluation nesting limit.
 */
#include "engine/Error.h"

#include <cfenv>

#include "engine/StringTable.h"
#include "platform/MemoryBudget.h"

namespace tarsel {

// Each thread starts at kMaxNesting until SetEvaluationNestingLimit changes it for that thread
// alone.
thread_local constinit int detail::g_evaluationNestingLimit = kMaxNesting;

Text ErrorText(int number) {
    // Line n of the error text entry is error n.
    if (number < 1 || number > kErrUserAbort) return {};
    return StringLine(kTextErrors, static_cast<size_t>(number));
}

Text ErrorLine(int number, TextView commandName) {
    Text line = GetString(kTextErrorLine);
    const Text name = ToUpperAscii(commandName);
    const Text text = ErrorText(number);
    // Only the first occurrence of each placeholder is replaced.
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

void RaiseFloatingPointError(int flags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // The checks run most important first, so division by zero wins over invalid; flags without
    // any of the first three give underflow.
    if (flags & FE_DIVBYZERO) throw xCommand(kErrDivisionByZero);
    if (flags & FE_INVALID) throw xCommand(kErrInvalidOperation);
    if (flags & FE_OVERFLOW) throw xCommand(kErrOverflow);
    throw xCommand(kErrUnderflow);
}

void SetEvaluationNestingLimit(int limit) {
    detail::g_evaluationNestingLimit = limit;
}

}  // namespace tarsel
