#include "ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <stdexcept>

namespace tarsel::ui {
namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe, for the handler: all it may do is write a byte.
volatile std::sig_atomic_t signalPipe = -1;

void OnSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal to deliver; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (signalPipe != -1) throw std::logic_error("one TerminationSignals at a time");
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals stay fatal
    signalPipe = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Deliver);
    Arm();
}

TerminationSignals::~TerminationSignals() {
    Disarm();
    if (pipe_[0] == -1) return;
    signalPipe = -1;
    delete notifier_;  // before its descriptor closes
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::Arm() {
    // Reset to the default by its own delivery: a second one before the event loop has
    // seen the first still ends the program.
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (!caught_[i]) caught_[i].emplace(kSignals[i], &OnSignal, SA_RESTART | SA_RESETHAND);
}

void TerminationSignals::Disarm() {
    for (std::optional<SignalHandlerScope>& caught : caught_) caught.reset();
}

void TerminationSignals::Deliver() {
    unsigned char byte = 0;
    if (::read(pipe_[0], &byte, 1) != 1 || !Armed()) return;
    Disarm();
    emit received(byte);
}

}  // namespace tarsel::ui
