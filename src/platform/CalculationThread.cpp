/*
 * Runs one task to its end on a new POSIX thread with a large stack. The caller blocks every
 * signal, starts the thread, and waits in pthread_join. The task, the caller's earlier mask and a
 * slot for the task's exception reach the thread through a ThreadStart on the caller's stack,
 * which stays valid because the caller joins before returning. A caught exception is rethrown on
 * the caller.
 */
#include "platform/CalculationThread.h"

#include <pthread.h>

#include <csignal>
#include <exception>
#include <system_error>

namespace tarsel {
namespace {

// pthread functions return their error number instead of setting errno, so it goes straight into
// std::system_error.
void ThrowIfFailed(int error, const char* what) {
    if (error != 0) throw std::system_error(error, std::generic_category(), what);
}

class ThreadAttributes {
public:
    explicit ThreadAttributes(std::size_t stackSize) {
        ThrowIfFailed(pthread_attr_init(&attributes_), "cannot make thread attributes");
        // A constructor that throws runs no destructor, so the attributes made above are destroyed
        // here first.
        if (const int error = pthread_attr_setstacksize(&attributes_, stackSize)) {
            pthread_attr_destroy(&attributes_);
            ThrowIfFailed(error, "cannot set the stack size of a calculation thread");
        }
    }
    ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    const pthread_attr_t* Get() const { return &attributes_; }

private:
    pthread_attr_t attributes_;
};

// Blocks every signal on the calling thread for as long as it lives. A thread started
// meanwhile inherits the blocked mask; signals that arrive before it takes the previous
// mask wait for it.
class AllSignalsBlocked {
public:
    AllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

    const sigset_t& Previous() const { return previous_; }

private:
    sigset_t previous_;
};

struct ThreadStart {
    const std::function<void()>& task;
    const sigset_t& signalMask;
    std::exception_ptr failure;
};

void* RunThreadStart(void* argument) {
    ThreadStart& start = *static_cast<ThreadStart*>(argument);
    // The thread inherits the all-blocked mask; restoring the caller's earlier mask lets it take
    // the signals the caller now refuses.
    pthread_sigmask(SIG_SETMASK, &start.signalMask, nullptr);
    SetEvaluationNestingLimit(kCalculationNestingLimit);
    try {
        start.task();
    } catch (...) {
        start.failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void RunTaskOnCalculationThread(const std::function<void()>& task) {
    const ThreadAttributes attributes(kCalculationStackSize);
    const AllSignalsBlocked blocked;
    ThreadStart start{task, blocked.Previous(), {}};
    pthread_t thread;
    ThrowIfFailed(pthread_create(&thread, attributes.Get(), &RunThreadStart, &start),
                  "cannot start a calculation thread");
    pthread_join(thread, nullptr);
    if (start.failure) std::rethrow_exception(start.failure);
}

}  // namespace tarsel
