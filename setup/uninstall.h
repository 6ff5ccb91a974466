#pragma once
// The uninstaller's work: everything the installer placed and registered goes again, in the
// reverse order of installing; the user's own folder under APPDATA stays, and so does every file
// in the install folder that is not on the installer's list (a skin or language of the user's).

#include <string>
#include <vector>

#include "ports/clock.h"
#include "ports/file_removal.h"
#include "ports/file_system.h"
#include "ports/processes.h"
#include "ports/profile_store.h"
#include "ports/registry.h"
#include "ports/service_manager.h"
#include "ports/shell.h"
#include "ports/system_info.h"

namespace tonedeck {

struct UninstallPorts {
    FileSystem& files;
    FileRemoval& removal;
    ProfileStore& profiles;
    SystemInfo& system;
    Registry& registry;
    ServiceManager& services;
    Processes& processes;
    Shell& shell;
    Clock& clock;
};

enum class UninstallResult {
    kRemoved,          // everything is gone
    kRemovedAtReboot,  // some files were in use; they go at the next start of Windows
    kIncomplete,       // some files could not be removed at all
    kNotInstalled,     // no usable AudioConfig.cfg beside the uninstaller: nothing was touched
};

struct UninstallOutcome {
    UninstallResult result = UninstallResult::kNotInstalled;
    std::vector<std::u16string> atReboot;
    std::vector<std::u16string> left;
};

// How long a file held by a program that is just ending is tried again.
inline constexpr int kRemoveAttempts = 20;
inline constexpr uint32_t kRemoveRetryMs = 250;

// `uninstallerPath` is the installed uninstaller's path: its folder holds the configuration
// the installer copied, which names everything to remove, and the installer's list of what it
// placed there. `shippedDataFiles` (relative to the install folder) stand in for that list
// when an older installer kept none.
// The exit code an uninstaller ends with, as Windows installers use them: 0 removed, 3010 the
// rest goes at the next restart, 1603 files left, 1605 nothing installed here.
int UninstallExitCode(UninstallResult result);

UninstallOutcome RunUninstall(const UninstallPorts& ports, const std::u16string& uninstallerPath,
                              bool programIs64Bit,
                              const std::vector<std::u16string>& shippedDataFiles);

}  // namespace tonedeck
