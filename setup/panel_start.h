#pragma once
// Starting the control panel at the end of an installation. The installer runs elevated, and a
// panel started by it would be too: the user's files and dialogs with an administrator's
// rights, and Windows would block its own normal-level commands (Tonedeck.exe /preset 2) until
// the next logon. So an elevated installer has the desktop shell start it as the signed-in
// user, and starts nothing when no shell can.

#include <string>

#include "ports/processes.h"
#include "ports/system_info.h"

namespace tonedeck {

enum class PanelStart {
    kStarted,             // this process was not elevated: started as any program is
    kStartedAsShellUser,  // the desktop shell started it, with the signed-in user's rights
    kNotStarted,          // never elevated: it starts at the next logon
};

// `program` is the installed panel; it starts in its own folder. Each outcome is traced.
PanelStart StartPanelUnelevated(Processes& processes, SystemInfo& trace,
                                const std::u16string& program);

// What the wizard tells the user when the panel could not be started for them.
inline constexpr char16_t kPanelNotStartedText[] =
    u"The control panel could not be started for your account now. It starts when you next sign "
    u"in to Windows.";

}  // namespace tonedeck
