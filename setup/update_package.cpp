/*
 * Checks the 64-bit registry view for an installed servicing package by its name prefix and builds
 * the update installer's quoted command line. It also starts a program and then waits for it to
 * end, returns at once, or keeps the calling thread's messages flowing for a set time.
 */
#include "setup/update_package.h"

namespace tonedeck {

namespace {
constexpr uint32_t kSubkeyNameChars = 260;
// A short rest between message rounds, so the wait does not spin a processor.
constexpr uint32_t kPumpRestMs = 10;
}  // namespace

bool IsUpdatePackageInstalled(Registry& registry, const std::u16string& name) {
    const OwnedRegistryKey key(registry, registry.OpenKey(RegistryRoot::kLocalMachine, kPackagesKey,
                                                          kKeyRead | kKeyWow64_64));
    if (!key) return false;
    const auto count = registry.SubkeyCount(key);
    const std::u16string prefix = u"Package_for_" + name + u"~";
    bool found = false;
    // The loop stops at the first match; a missing subkey count gives no rounds, so the result is
    // false.
    for (uint32_t index = 0; count && index < *count && !found; ++index) {
        const auto subkey = registry.SubkeyName(key, index, kSubkeyNameChars);
        found = subkey && subkey->starts_with(prefix);
    }
    return found;
}

std::u16string UpdateInstallerCommand(const std::u16string& updateInstaller,
                                      const std::u16string& package) {
    return u"\"" + updateInstaller + u"\" \"" + package + u"\"";
}

int RunAndWait(Processes& processes, Clock& clock, const std::u16string& program,
               const std::u16string& commandLine, int32_t waitMs) {
    OwnedProcess process(processes, processes.Create(program, commandLine, 0));
    if (!process) return 1;
    if (waitMs < 0) processes.Wait(process, kWaitForever);
    // The handle is released before the timed loop, so a positive waitMs runs its full length
    // whether or not the program has already ended.
    process.Reset();
    if (waitMs <= 0) return 0;
    const uint32_t start = clock.TickCount();
    for (;;) {
        processes.PumpPendingMessages();
        const uint32_t now = clock.TickCount();
        // Unsigned difference: right across the counter's wrap after 49.7 days.
        const uint32_t elapsed = now - start;
        // With waitMs 500, start 0xFFFFFF00 and now 0x100, elapsed is 0x200 = 512, so the loop
        // ends.
        if (elapsed > static_cast<uint32_t>(waitMs)) break;
        clock.Sleep(kPumpRestMs);
    }
    return 0;
}

}  // namespace tonedeck
