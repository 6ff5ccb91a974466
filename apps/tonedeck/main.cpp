// Tonedeck: the control panel.

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>
#include <vector>

#include "apps/tonedeck/control_panel_main.h"
#include "apps/tonedeck/panel_command_start.h"
#include "apps/tonedeck/support_report_program.h"
#include "apps/tonedeck/win32_device_side.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/wide.h"

namespace {

// The arguments after the program's name, as Windows splits them.
std::vector<std::u16string> Arguments() {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::u16string> arguments;
    for (int i = 1; split && i < count; ++i) arguments.push_back(tonedeck::FromWide(split[i]));
    if (split) LocalFree(split);
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tonedeck::RestrictDllSearch();
    const std::vector<std::u16string> arguments = Arguments();
    // A command for the running panel touches no device itself.
    if (const auto command = tonedeck::ReadPanelCommand(arguments)) {
        return tonedeck::RunPanelCommandStart(arguments, *command);
    }
    tonedeck::Win32DeviceSide devices;
    // Any other argument (the logon entry's "-start") starts the panel as usual.
    if (const auto report = tonedeck::ReadReportCommand(arguments)) {
        return tonedeck::RunReportCommand(*report, devices);
    }
    return tonedeck::RunControlPanel(devices);
}
