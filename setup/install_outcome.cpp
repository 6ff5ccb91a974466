/*
 * Maps how the installer ended, whether Windows restarts now and whether the log failed to an exit
 * code, and traces that code as the run's last line.
 */
#include "setup/install_outcome.h"

#include "common/text.h"
#include "setup/setup_switches.h"

namespace tonedeck {

int InstallExitCode(InstallResult result, bool restartNow, bool logFailed) {
    switch (result) {
        case InstallResult::kCancelled:
            return kExitCancelled;
        case InstallResult::kFailed:
            return kExitFailed;
        case InstallResult::kInstalled:
            return logFailed ? kExitLogFailed : kExitDone;
        case InstallResult::kInstalledRestartNeeded:
            if (restartNow) return kExitRestarting;
            return logFailed ? kExitLogFailed : kExitRestartNeeded;
    }
    // Reached only for a value outside the enum.
    return kExitFailed;
}

int TraceExitCode(SystemInfo& trace, int code) {
    trace.Trace(u"##### Exit code = " + Utf8ToU16(std::to_string(code)) + u" #####\n");
    return code;
}

}  // namespace tonedeck
