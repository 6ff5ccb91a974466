#pragma once
// Time on Linux: the monotonic clock in milliseconds, and a real wait.

#include "ports/clock.h"

namespace tonedeck {

class LinuxClock : public Clock {
  public:
    uint32_t TickCount() override;
    void Sleep(uint32_t milliseconds) override;
};

}  // namespace tonedeck
