/*
 * Splits the process's own command line with CommandLineToArgvW and returns the arguments after
 * the program name as UTF-16 strings, or an empty list when splitting fails.
 */
#include "platform/win32/command_line.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

std::vector<std::u16string> CommandLineArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) RecordFailedCall("CommandLineToArgvW", "own command line", GetLastError());
    std::vector<std::u16string> split;
    // Starting at 1 skips the program's name; a failed split leaves the list empty.
    for (int i = 1; arguments && i < count; ++i) split.push_back(FromWide(arguments[i]));
    LocalFree(arguments);
    return split;
}

}  // namespace tonedeck
