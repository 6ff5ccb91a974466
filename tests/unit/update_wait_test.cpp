// The timed wait after starting a package keeps the window's messages flowing for its whole time,
// also when the tick counter wraps during it.

#include <gtest/gtest.h>

#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_processes.h"
#include "setup/update_package.h"

namespace tonedeck {
namespace {

TEST(RunAndWait, ATimedWaitLastsItsTimeAcrossTheTickCounterWrap) {
    for (const uint32_t beforeWrap : {100000u, 50u, 1u}) {
        SimClock clock;
        clock.Advance(UINT32_MAX - beforeWrap + 1);  // the counter reads 2^32 - beforeWrap
        SimFileSystem files;
        files.PutFile(u"C:\\Windows\\System32\\wusa.exe", "x");
        SimProcesses processes(files, clock);
        const uint32_t start = clock.TickCount();
        EXPECT_EQ(RunAndWait(processes, clock, u"C:\\Windows\\System32\\wusa.exe", u"wusa", 200),
                  0);
        const uint32_t waited = clock.TickCount() - start;
        EXPECT_GE(waited, 200u) << beforeWrap << " ms before the wrap";
        EXPECT_LE(waited, 220u) << beforeWrap << " ms before the wrap";
        EXPECT_GT(processes.pumps, 0);
    }
}

}  // namespace
}  // namespace tonedeck
