// Stop requests from the window to the calculation thread. A job remembers how many stops
// had been asked for when it was given; any later stop ends it at the calculator's next
// poll (error 20) or, when it has not started yet, skips it. A stop pressed while nothing
// runs therefore never reaches a later line.
#pragma once

#include <QtGlobal>
#include <atomic>

namespace tarsel::ui {

class StopSignal {
public:
    quint64 Count() const { return stops_.load(); }
    void Request() {
        stops_.fetch_add(1);
        pending_.store(true);
    }

    // Calculation thread: the job about to run was given after `count` stops. The flag
    // goes down first and up again when a stop already concerns the job, so that a stop
    // asked for meanwhile always leaves it up.
    void Begin(quint64 count) {
        running_ = count;
        pending_.store(false);
        if (stops_.load() != running_) pending_.store(true);
    }
    // Calculation thread: whether the running job has been asked to stop.
    bool Requested() const { return stops_.load(std::memory_order_relaxed) != running_; }
    // Up from each stop until a job begins that no stop concerns: the stop flag of the
    // window's platform.
    const std::atomic<bool>& Pending() const { return pending_; }

private:
    std::atomic<quint64> stops_{0};
    std::atomic<bool> pending_{false};
    quint64 running_ = 0;  // calculation thread only
};

}  // namespace tarsel::ui
