/*
 * Runs the control panel: builds the main form over the Windows profile and system services and
 * the given devices, then runs the message loop; it returns 0 on every path.
 */
#include "apps/tonedeck/control_panel_main.h"

#include "apps/tonedeck/application.h"
#include "apps/tonedeck/audio_main_form.h"
#include "apps/tonedeck/gdiplus_session.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {

int RunControlPanel(DeviceSide& devices) {
    // Declared outside the try so it can still show the error once the form and sessions are
    // destroyed.
    Application application;
    try {
        // Outlives every decoded picture.
        GdiplusSession gdiplus;
        Win32ProfileStore profiles;
        Win32SystemInfo system;
        TAudioMainForm mainForm(application, profiles, system, devices);
        if (!mainForm.Construct()) return 0;
        mainForm.CreateAboutForm();
        application.Run();
    } catch (...) {
        application.ShowError(CurrentExceptionText());
    }
    return 0;
}

}  // namespace tonedeck
