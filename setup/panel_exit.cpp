#include "setup/panel_exit.h"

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
    for (OwnedProcess& process : running) {
        const uint32_t spent = clock.TickCount() - start;
        const uint32_t left = spent < kPanelExitWaitMs ? kPanelExitWaitMs - spent : 0;
        if (processes.Wait(process, left) != WaitOutcome::kEnded) {
            trace.Trace(u"***** " + program + u" did not end *****\n");
        }
    }
}

}  // namespace tonedeck
