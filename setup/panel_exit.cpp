#include "setup/panel_exit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/shared_names.h"

namespace tonedeck {

void CloseRunningPanels(Processes& processes, Clock& clock, SystemInfo& trace,
                        const std::u16string& program) {
    processes.BroadcastRegisteredMessage(kExitMessageName, kExitBroadcastTimeoutMs);
    std::vector<OwnedProcess> running;
    for (const ProcessHandle process : processes.OpenRunning(program)) {
        running.emplace_back(processes, process);
    }
    const uint32_t start = clock.TickCount();
    while (!running.empty()) {
        const uint32_t spent = clock.TickCount() - start;
        if (spent >= kPanelExitWaitMs) break;
        // One wait takes the slice; the others are only looked at.
        uint32_t wait = std::min(kExitAskAgainMs, kPanelExitWaitMs - spent);
        std::erase_if(running, [&](const OwnedProcess& process) {
            const bool ended =
                processes.Wait(process, std::exchange(wait, 0)) != WaitOutcome::kTimedOut;
            return ended;
        });
        // A panel busy for a few seconds counts as hung and the broadcast passes it by; one
        // still starting has no window yet. Either takes a later one.
        if (!running.empty()) {
            processes.BroadcastRegisteredMessage(kExitMessageName, kExitBroadcastTimeoutMs);
        }
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        trace.Trace(u"***** " + program + u" did not end *****\n");
    }
}

}  // namespace tonedeck
