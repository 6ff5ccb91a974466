/*
 * Queues inputs while one runs and drains the queue oldest first whenever nothing runs, passing
 * over commands while a drag lasts. What still waits stays queued until the next Run or
 * PanelWorkDone.
 */
#include "panel/app/input_dispatcher.h"

#include <algorithm>

namespace tonedeck {

void InputDispatcher::Run(InputKind kind, std::function<void()> input) {
    const bool sameTimerWaits =
        std::any_of(waiting_.begin(), waiting_.end(),
                    [&](const Input& other) { return other.kind.SameTimer(kind); });
    // A timer that already waits keeps its place and its own function; the new firing is dropped.
    if (!sameTimerWaits) waiting_.push_back({kind, std::move(input)});
    if (!running_) RunWaiting();
}

bool InputDispatcher::MayRun(const Input& input) const {
    return !running_ && (!input.kind.WaitsForDrag() || !dragging_());
}

void InputDispatcher::RunWaiting() {
    std::exception_ptr failure;
    for (;;) {
        const auto next = std::find_if(waiting_.begin(), waiting_.end(),
                                       [this](const Input& input) { return MayRun(input); });
        if (next == waiting_.end()) break;
        // Moved out before the erase, which invalidates `next`. The search restarts from the front
        // because a run may have queued inputs or ended a drag.
        const std::function<void()> run = std::move(next->run);
        waiting_.erase(next);
        std::exception_ptr thisFailure = RunOne(run);
        if (!failure) failure = thisFailure;
    }
    if (failure) std::rethrow_exception(failure);
}

std::exception_ptr InputDispatcher::RunOne(const std::function<void()>& run) {
    running_ = true;
    try {
        run();
    } catch (...) {
        running_ = false;
        return std::current_exception();
    }
    running_ = false;
    return nullptr;
}

void InputDispatcher::PanelWorkDone() {
    running_ = false;
    RunWaiting();
}

}  // namespace tonedeck
