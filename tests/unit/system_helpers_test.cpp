/*
 * Checks how GetOsClass turns the platform id and major and minor version of a simulated system
 * into a class number, and what it does when no version record can be read. It also checks that
 * DisableFsRedirection and RevertFsRedirection work as a pair, and that both return 0 and leave
 * redirection on when the system lacks the functions.
 */
#include "common/system_helpers.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_system_info.h"

namespace tonedeck {
namespace {

struct VersionCase {
    uint32_t platformId, major, minor;
    OsClass expected;
    const char* what;
};

// Each case uses a fresh SimSystemInfo so no version from an earlier case carries over. The table
// pins boundaries: platform 2 at major 6 and at major 10 both give 6, while 5.2 and 4.0 give 0.
// Platform ids 0 and 3 give 0 whatever their version.
TEST(OsClassTest, ClassifiesEveryKnownVersion) {
    const VersionCase cases[] = {
        {1, 4, 10, 1, "Windows 98"}, {2, 5, 0, 2, "Windows 2000"},  {1, 4, 90, 3, "Windows ME"},
        {2, 5, 1, 4, "Windows XP"},  {2, 6, 0, 6, "Vista"},         {2, 6, 1, 6, "Windows 7"},
        {2, 10, 0, 6, "Windows 10"}, {2, 5, 2, 0, "Server 2003"},   {2, 4, 0, 0, "NT 4.0"},
        {1, 4, 0, 0, "Windows 95"},  {0, 6, 1, 0, "Win32s family"}, {3, 10, 0, 0, "unknown family"},
    };
    for (const auto& c : cases) {
        SimSystemInfo system;
        system.SetVersion(c.platformId, c.major, c.minor);
        // The what text names the failing row, since the loop would otherwise report only the
        // expected and actual numbers.
        EXPECT_EQ(GetOsClass(system), c.expected) << c.what;
    }
}

TEST(OsClassTest, FallsBackToTheBasicRecordAndGivesZeroWhenBothFail) {
    SimSystemInfo system;
    // Only the basic record kind gets an answer, so a class of 4 shows GetOsClass falls back to it
    // when the other record fails.
    system.versionAnswers = {{kVersionRecordBasic, OsVersionRecord{2, 5, 1, 2600, 0}}};
    EXPECT_EQ(GetOsClass(system), 4);

    // With no answers at all, nothing can be read and the class is 0 rather than a guess.
    system.versionAnswers.clear();
    EXPECT_EQ(GetOsClass(system), 0);
}

TEST(FsRedirectionTest, MissingFunctionsGiveZeroAndChangeNothing) {
    SimSystemInfo system;
    system.wow64 = true;
    // wow64 is set so that redirection would apply; only the missing functions stop it.
    system.hasRedirectionFunctions = false;
    void* state = nullptr;
    // Revert is handed the still-null state, because Disable had nothing to switch off.
    EXPECT_EQ(DisableFsRedirection(system, &state), 0);
    EXPECT_EQ(RevertFsRedirection(system, state), 0);
    EXPECT_FALSE(system.redirectionDisabled());
}

TEST(FsRedirectionTest, PairSwitchesOffAndBackOn) {
    SimSystemInfo system;
    system.wow64 = true;
    void* state = nullptr;
    // ASSERT rather than EXPECT: if Disable fails, the Revert check below would test nothing.
    ASSERT_NE(DisableFsRedirection(system, &state), 0);
    EXPECT_TRUE(system.redirectionDisabled());
    ASSERT_NE(RevertFsRedirection(system, state), 0);
    EXPECT_FALSE(system.redirectionDisabled());
}

}  // namespace
}  // namespace tonedeck
