#pragma once
// TonedeckSetup's command line, and the exit codes both the installer and the uninstaller end
// with, as Windows installers use them.

#include <optional>
#include <string>
#include <vector>

namespace tonedeck {

inline constexpr int kExitDone = 0;
inline constexpr int kExitCancelled = 1602;      // ERROR_INSTALL_USEREXIT
inline constexpr int kExitFailed = 1603;         // ERROR_INSTALL_FAILURE
inline constexpr int kExitNotInstalled = 1605;   // ERROR_UNKNOWN_PRODUCT
inline constexpr int kExitLogFailed = 1622;      // ERROR_INSTALL_LOG_FAILURE
inline constexpr int kExitBadSwitch = 1639;      // ERROR_INVALID_COMMAND_LINE
inline constexpr int kExitRestarting = 1641;     // ERROR_SUCCESS_REBOOT_INITIATED
inline constexpr int kExitRestartNeeded = 3010;  // ERROR_SUCCESS_REBOOT_REQUIRED

enum class SetupUi { kWizard, kQuiet, kPassive };

struct SetupSwitches {
    SetupUi ui = SetupUi::kWizard;
    std::optional<std::u16string> language;  // a language folder of the package
    bool noRestart = false;
    std::optional<std::u16string> logFile;
    bool help = false;  // /? or /help: the switches are listed and nothing else happens
};

struct SwitchParse {
    std::optional<SetupSwitches> switches;
    std::u16string problem;  // why the command line was refused, for the log
};

// The longest value taken: a path's limit on Windows.
inline constexpr std::size_t kMaxSwitchValue = 32767;

// The arguments after the program's name. Names are matched without regard to case and start
// with "/" or "-"; a value follows "=" or ":" ("/log=<file>", "/lang:Deutsch") or, for /log
// only, comes as the next argument ("/log <file>"). Each switch may appear once; /quiet and
// /passive exclude each other; /lang and /norestart need one of them.
// /? or /help anywhere asks for the list of switches, whatever else is given.
SwitchParse ParseSetupSwitches(const std::vector<std::u16string>& arguments);

// The switches and exit codes, as /? lists them: lines ending in "\r\n".
std::u16string SetupUsageText();

}  // namespace tonedeck
