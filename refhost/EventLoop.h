// The reference host's event loop: host timers and posted work, on one
// thread. Time is the loop's own millisecond clock, which moves only while
// the loop runs: tests and commands run it for a number of milliseconds or
// timer ticks and get the same callbacks every time.
#pragma once

#include "platform/ComPtr.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace tvo::refhost {

class EventLoop {
public:
    using TimerId = uint32_t;

    // Adds an enabled timer whose handler's 267 is called with the timer's
    // identifier every interval (at least 1 ms); the first call comes one
    // interval from now.
    TimerId AddTimer(DispatchPtr handler, int32_t intervalMs);
    bool RemoveTimer(TimerId id); // false for an unknown identifier
    // Enabling restarts the interval from now; false for an unknown identifier.
    bool EnableTimer(TimerId id, bool enabled);
    bool HasTimer(TimerId id) const { return FTimers.count(id) != 0; }
    bool IsEnabled(TimerId id) const;
    size_t TimerCount() const { return FTimers.size(); }

    // Work to run on the loop, in the order posted.
    void Post(std::function<void()> task);
    // Runs the work posted so far (not what it posts in turn). Answers the
    // number of tasks run. This is the host's "process messages".
    size_t ProcessPending();

    uint64_t Now() const { return FNow; }
    // When the next enabled timer falls due (loop time), or nothing.
    std::optional<uint64_t> NextDueTime() const;
    // Advances the clock by ms, firing every timer that falls due on the way
    // in the order of its due time (then of its identifier). Answers the
    // number of timer calls.
    size_t RunFor(uint64_t ms);
    // Fires the next n timer calls, advancing the clock to each; stops early
    // when no timer is enabled. Answers the number of calls.
    size_t RunTicks(size_t n);

    // Timer calls made so far, and those the handler answered with a failure.
    size_t TimerCalls() const { return FTimerCalls; }
    size_t FailedTimerCalls() const { return FFailedTimerCalls; }

private:
    struct Timer {
        DispatchPtr Handler;
        uint64_t Interval = 1;
        uint64_t Due = 0;
        bool Enabled = true;
        bool Firing = false;
    };
    // The enabled timer due next (smallest due time, then identifier), or 0.
    TimerId NextDue() const;
    void Fire(TimerId id);

    std::map<TimerId, Timer> FTimers;
    std::deque<std::function<void()>> FPosted;
    TimerId FNextId = 1;
    uint64_t FNow = 0;
    size_t FTimerCalls = 0;
    size_t FFailedTimerCalls = 0;
};

} // namespace tvo::refhost
