// The thread that calculations run on. Programs that run programs take C++ stack for each
// level, so a front end gives the calculation a thread of its own with a large stack
// and raises the evaluation nesting limit on it to what that stack holds.
//
// A front end that makes its own thread (the window's QThread) sets its stack size to
// kCalculationStackSize and calls SetEvaluationNestingLimit(kCalculationNestingLimit)
// first thing on it; one that has nothing else to do meanwhile calls
// RunOnCalculationThread.
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Error.h"

namespace tarsel {

// Address space only: Linux commits stack pages as a recursion first touches them, so a
// line that never goes deep costs no more memory than on a small stack.
inline constexpr std::size_t kCalculationStackSize = std::size_t{512} << 20;
static_assert(kCalculationStackSize <= UINT_MAX, "QThread::setStackSize takes an unsigned int");

#if defined(__SANITIZE_ADDRESS__)
#define TARSEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARSEL_ADDRESS_SANITIZER 1
#endif
#endif

// Stack bytes that one level of evaluation takes at most in this kind of build: the
// worst recursion that tarsel-nesting-stack (tools/NestingStack.cpp) finds, rounded up
// to a power of two (GCC 12 measured 1471 bytes optimized, 4496 without optimization,
// 7424 with AddressSanitizer: unoptimized frames are more than twice as large, as the
// steps a plan runs in line keep their locals apart, and the sanitizer puts red zones
// around locals). Measure again after changing how programs run programs.
#if defined(TARSEL_ADDRESS_SANITIZER)
inline constexpr std::size_t kEvaluationLevelBytes = 8192;
#elif defined(__OPTIMIZE__)
inline constexpr std::size_t kEvaluationLevelBytes = 2048;
#else
inline constexpr std::size_t kEvaluationLevelBytes = 8192;
#endif

// The stack that evaluation may fill. AddressSanitizer clears the shadow of the stack
// in use at every throw, but gives up above 64 MiB and reports false errors afterwards.
#if defined(TARSEL_ADDRESS_SANITIZER)
inline constexpr std::size_t kEvaluationStackBytes = std::size_t{64} << 20;
#else
inline constexpr std::size_t kEvaluationStackBytes = kCalculationStackSize;
#endif

// `n` rounded down to its leading digit (131072 to 100000), so that the limit is a
// number a user can remember.
constexpr int RoundDownToLeadingDigit(std::size_t n) {
    std::size_t unit = 1;
    while (n / unit >= 10) unit *= 10;
    return static_cast<int>(n / unit * unit);
}

// The evaluation nesting limit of a calculation thread. At least half of the stack stays
// free at the deepest level: for what the measurement does not see (other compilers,
// paths no pattern takes) and for the work of the innermost level itself, which object
// nesting bounds (parsing, texts and comparisons of deeply nested objects).
inline constexpr int kCalculationNestingLimit =
    RoundDownToLeadingDigit(kEvaluationStackBytes / (2 * kEvaluationLevelBytes));
static_assert(kCalculationNestingLimit >= kMaxNesting);

// Runs `task` on a new thread with a stack of kCalculationStackSize and the evaluation
// nesting limit kCalculationNestingLimit, and waits until it ends; what `task` throws is
// thrown here. Meanwhile the calling thread takes no signals, so that those sent to the
// process reach the thread that is working: a handler's interrupted system call (a
// resized terminal waking a wait for keys) is then the calculation's own. Throws
// std::system_error when no such thread can be made.
void RunTaskOnCalculationThread(const std::function<void()>& task);

// RunTaskOnCalculationThread for a task with a result, which it answers.
template <class F>
std::invoke_result_t<F&> RunOnCalculationThread(F&& task) {
    using Result = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Result>) {
        RunTaskOnCalculationThread(task);
    } else {
        std::optional<Result> result;
        RunTaskOnCalculationThread([&] { result.emplace(task()); });
        return std::move(*result);
    }
}

}  // namespace tarsel
