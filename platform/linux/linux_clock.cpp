/*
 * Reads the steady clock as milliseconds since its epoch, cut to 32 bits so the count wraps, and
 * blocks the calling thread for a real wait.
 */
#include "platform/linux/linux_clock.h"

#include <chrono>
#include <thread>

namespace tonedeck {

uint32_t LinuxClock::TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void LinuxClock::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tonedeck
