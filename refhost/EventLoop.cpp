/*
 * Runs host timers and posted tasks on the loop's own millisecond clock, which only RunFor and
 * RunTicks move. Timers live in a map keyed by increasing identifiers. NextDue scans that map for
 * the enabled timer that is not firing and has the smallest due time, and the map's ascending
 * order breaks ties by identifier. Fire reschedules a timer before it calls the handler through
 * dispatch, and counts the calls that fail. After each timer call, both runners run the work
 * posted up to that point.
 */
#include "refhost/EventLoop.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"

#include <algorithm>

namespace tvo::refhost {

EventLoop::TimerId EventLoop::AddTimer(DispatchPtr handler, int32_t intervalMs) {
    const TimerId id = FNextId++;
    Timer& timer = FTimers[id];
    timer.Handler = std::move(handler);
    // An interval of 0 or less becomes 1 ms, so a timer's due time always moves forward; for
    // example, AddTimer(h, 0) at time 5 is first due at 6.
    timer.Interval = intervalMs > 0 ? static_cast<uint64_t>(intervalMs) : 1;
    timer.Due = FNow + timer.Interval;
    return id;
}

bool EventLoop::RemoveTimer(TimerId id) {
    return FTimers.erase(id) != 0;
}

bool EventLoop::EnableTimer(TimerId id, bool enabled) {
    auto it = FTimers.find(id);
    if (it == FTimers.end()) return false;
    // Only a change from disabled to enabled restarts the interval; enabling a timer that is
    // already enabled keeps its due time.
    if (enabled && !it->second.Enabled) it->second.Due = FNow + it->second.Interval;
    it->second.Enabled = enabled;
    return true;
}

bool EventLoop::IsEnabled(TimerId id) const {
    auto it = FTimers.find(id);
    return it != FTimers.end() && it->second.Enabled;
}

void EventLoop::Post(std::function<void()> task) {
    FPosted.push_back(std::move(task));
}

size_t EventLoop::ProcessPending() {
    size_t count = FPosted.size();
    size_t run = 0;
    // count is fixed on entry, so tasks posted while this runs wait for the next call. The empty
    // check stops early when a task has itself drained the queue, for example by calling
    // ProcessPending.
    while (count-- > 0 && !FPosted.empty()) {
        auto task = std::move(FPosted.front());
        FPosted.pop_front();
        task();
        ++run;
    }
    return run;
}

EventLoop::TimerId EventLoop::NextDue() const {
    TimerId best = 0;
    uint64_t bestDue = 0;
    for (const auto& [id, timer] : FTimers) {
        // A timer whose handler is running is skipped, so a handler that runs the loop cannot fire
        // its own timer again.
        if (!timer.Enabled || timer.Firing) continue;
        // The comparison is strict and the map iterates in ascending order, so of two timers due
        // at the same time the smaller identifier wins.
        if (best == 0 || timer.Due < bestDue) {
            best = id;
            bestDue = timer.Due;
        }
    }
    return best;
}

std::optional<uint64_t> EventLoop::NextDueTime() const {
    const TimerId id = NextDue();
    if (id == 0) return std::nullopt;
    return FTimers.at(id).Due;
}

void EventLoop::Fire(TimerId id) {
    Timer& timer = FTimers.at(id);
    // The next due time counts from the current clock, not from the old due time, so a clock that
    // has moved past several intervals gets one call, not a catch-up.
    timer.Due = FNow + timer.Interval;
    timer.Firing = true; // a handler that pumps the loop does not re-enter its own timer
    const DispatchPtr handler = timer.Handler;
    ++FTimerCalls;
    const HRESULT status = TryCallDispatch(handler.Get(), dispid::TimerHandler::HandleTimer,
                                           {Variant(static_cast<int32_t>(id))}, nullptr);
    if (Failed(status)) ++FFailedTimerCalls;
    // The handler may have removed its own timer.
    if (auto it = FTimers.find(id); it != FTimers.end()) it->second.Firing = false;
}

size_t EventLoop::RunFor(uint64_t ms) {
    const uint64_t end = FNow + ms;
    size_t calls = 0;
    ProcessPending();
    for (;;) {
        const TimerId id = NextDue();
        // Timers due exactly at end still fire. For example, RunFor(100) from 0 fires a 30 ms
        // timer at 30, 60 and 90, and a 100 ms timer once at 100.
        if (id == 0 || FTimers.at(id).Due > end) break;
        const uint64_t due = FTimers.at(id).Due;
        // max keeps the clock from going back when a timer's due time already lies behind the
        // clock.
        FNow = std::max(FNow, due);
        Fire(id);
        ++calls;
        ProcessPending();
    }
    // The clock always ends at end, even when no timer fired.
    FNow = end;
    return calls;
}

size_t EventLoop::RunTicks(size_t n) {
    size_t calls = 0;
    ProcessPending();
    while (calls < n) {
        const TimerId id = NextDue();
        // There is no end time here: the loop stops early only when no timer can be picked, so
        // while a timer is enabled it makes exactly n calls.
        if (id == 0) break;
        FNow = std::max(FNow, FTimers.at(id).Due);
        Fire(id);
        ++calls;
        ProcessPending();
    }
    return calls;
}

} // namespace tvo::refhost
