#pragma once
// Waiting for a Windows service to reach a state, as the installer and the control panel both do
// after asking it to stop or start.

#include <cstdint>

#include "ports/clock.h"
#include "ports/service_manager.h"

namespace tonedeck {

// Queries the state and pauses `pollMs` until it is `wanted`, at most `polls` times; false when
// it never was (or could not be read).
bool WaitForServiceState(ServiceManager& services, Clock& clock, ServiceHandle service,
                         uint32_t wanted, int polls, uint32_t pollMs);

}  // namespace tonedeck
