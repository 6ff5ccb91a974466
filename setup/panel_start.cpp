/*
 * Starts the installed control panel without the installer's elevation. A process that is not
 * elevated creates the panel directly; an elevated one asks the desktop shell to start it as the
 * signed-in user; otherwise nothing starts. Each branch traces its result and returns its
 * PanelStart.
 */
#include "setup/panel_start.h"

namespace tonedeck {

PanelStart StartPanelUnelevated(Processes& processes, SystemInfo& trace,
                                const std::u16string& program) {
    // Up to and including the last backslash; a path with none gives npos + 1, which wraps to 0
    // and leaves the folder empty.
    const std::u16string folder = program.substr(0, program.rfind(u'\\') + 1);
    if (!processes.RunsElevated()) {
        // Only whether Create gave a handle matters; the handle is closed when started goes out of
        // scope.
        const OwnedProcess started(processes,
                                   processes.Create(program, u"\"" + program + u"\"", 0));
        if (started) {
            trace.Trace(u"##### Control panel started: " + program + u" #####\n");
            return PanelStart::kStarted;
        }
        trace.Trace(u"***** Control panel not started: " + program + u" *****\n");
        return PanelStart::kNotStarted;
    }
    if (processes.StartAsShellUser(program, u"", folder)) {
        trace.Trace(u"##### Control panel started as the signed-in user: " + program + u" #####\n");
        return PanelStart::kStartedAsShellUser;
    }
    trace.Trace(
        u"***** Control panel not started: no desktop shell starts it as the signed-in "
        u"user, and never with the installer's rights; it starts at the next logon "
        u"*****\n");
    return PanelStart::kNotStarted;
}

}  // namespace tonedeck
