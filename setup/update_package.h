#pragma once
// The Windows update prerequisite: is a package installed, and run Windows' update installer.

#include <cstdint>
#include <string>

#include "ports/clock.h"
#include "ports/processes.h"
#include "ports/registry.h"

namespace tonedeck {

inline constexpr char16_t kPackagesKey[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages";
inline constexpr char16_t kUpdateName[] = u"KB3033929";
inline constexpr char16_t kUpdatePackageFileName[] = u"Windows6.1-KB3033929-x64.msu";
// Windows' own update installer, in the native system folder. It is started by its path, never
// through the ".msu" file association, which a user's own registry entries can change.
inline constexpr char16_t kUpdateInstallerFileName[] = u"wusa.exe";

// True when a subkey of the packages key (64-bit view) begins with "Package_for_<name>~",
// letter case included.
bool IsUpdatePackageInstalled(Registry& registry, const std::u16string& name);

// The update installer's command line for `package`: both paths quoted.
std::u16string UpdateInstallerCommand(const std::u16string& updateInstaller,
                                      const std::u16string& package);

// Starts `program` (by its path, not searched for) with `commandLine`. Below 0 waits for it to
// end; 0 does not wait; above 0 keeps the thread's messages flowing that long. 1 when it could
// not be started.
[[nodiscard]] int RunAndWait(Processes& processes, Clock& clock, const std::u16string& program,
                             const std::u16string& commandLine, int32_t waitMs);

}  // namespace tonedeck
