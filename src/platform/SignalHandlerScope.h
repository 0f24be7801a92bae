// A handler for one signal for as long as the scope lives. A signal that the program was
// started to ignore stays ignored, as in readline and the shells.
#pragma once

#include <csignal>

namespace tarsel {

class SignalHandlerScope {
public:
    SignalHandlerScope(int signal, void (*handler)(int), int flags = SA_RESTART) : signal_(signal) {
        sigaction(signal_, nullptr, &previous_);
        if (previous_.sa_handler == SIG_IGN) return;
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = flags;
        sigaction(signal_, &action, &previous_);
    }
    ~SignalHandlerScope() { sigaction(signal_, &previous_, nullptr); }
    SignalHandlerScope(const SignalHandlerScope&) = delete;
    SignalHandlerScope& operator=(const SignalHandlerScope&) = delete;

private:
    int signal_;
    struct sigaction previous_ {};
};

}  // namespace tarsel
