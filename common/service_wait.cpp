/*
 * Queries before each pause, so a service already in the wanted state returns at once. A miss
 * costs polls × pollMs in all, and a failed query counts as a miss.
 */
#include "common/service_wait.h"

namespace tonedeck {

bool WaitForServiceState(ServiceManager& services, Clock& clock, ServiceHandle service,
                         uint32_t wanted, int polls, uint32_t pollMs) {
    for (int poll = 0; poll < polls; ++poll) {
        const auto state = services.QueryState(service);
        if (state && *state == wanted) return true;
        clock.Sleep(pollMs);
    }
    return false;
}

}  // namespace tonedeck
