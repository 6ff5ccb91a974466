#pragma once
// The control panel closed before its file is replaced or removed: the installer and the
// uninstaller both ask it and wait for it to end, so its file is free when they reach it.

#include <cstdint>
#include <string>

#include "ports/clock.h"
#include "ports/processes.h"
#include "ports/system_info.h"

namespace tonedeck {

// How long each window may take to answer the exit message, and how long the panels together
// may take to save, put the device back and end (a busy machine's tray close takes seconds).
inline constexpr uint32_t kExitBroadcastTimeoutMs = 100;
inline constexpr uint32_t kPanelExitWaitMs = 30000;
// How often the message is sent again while a panel still runs.
inline constexpr uint32_t kExitAskAgainMs = 1000;

// Asks every running control panel to close, then waits for those running `program` to end, at
// most kPanelExitWaitMs in all, asking again every kExitAskAgainMs. A panel that is still running
// then is traced, and its file is left to the caller's retries.
void CloseRunningPanels(Processes& processes, Clock& clock, SystemInfo& trace,
                        const std::u16string& program);

}  // namespace tonedeck
