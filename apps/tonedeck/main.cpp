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
#include "panel/app/start_arguments.h"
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
    const tonedeck::StartRequest request = tonedeck::ReadStartArguments(arguments);
    // A command for the running panel, or arguments that are none, touch no device.
    if (const auto* command = std::get_if<tonedeck::PanelCommand>(&request)) {
        return tonedeck::RunPanelCommandStart(arguments, *command);
    }
    if (const auto* problem = std::get_if<tonedeck::CommandProblem>(&request)) {
        return tonedeck::RunPanelCommandStart(arguments, *problem);
    }
    tonedeck::Win32DeviceSide devices;
    if (const auto* report = std::get_if<tonedeck::ReportCommand>(&request)) {
        return tonedeck::RunReportCommand(*report, devices);
    }
    return tonedeck::RunControlPanel(devices);
}
