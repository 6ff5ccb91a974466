#pragma once
// How a run of the installer ended, and the one rule that turns it into a restart and an exit
// code: the wizard and the unattended run both end by it.

#include <string>

#include "ports/system_info.h"

namespace tonedeck {

enum class InstallResult {
    kCancelled,  // ended by the user before the sequence, or stopped between its steps
    kFailed,     // a step failed, the driver was still active, or the package did not load
    kInstalled,
    kInstalledRestartNeeded,  // works fully only after Windows restarts
};

// `restartNow`: Windows is asked to restart as the run ends (the user's choice, or an
// unattended run without /norestart); only a run that needs the restart does. A log that was
// cut short turns an otherwise clean end into the log's failure.
int InstallExitCode(InstallResult result, bool restartNow, bool logFailed);

// "##### Exit code = N #####", the last line of every run's trace; returns `code`.
int TraceExitCode(SystemInfo& trace, int code);

}  // namespace tonedeck
