#pragma once
// The pixel density a window is shown at: its monitor's for a per-monitor aware program on
// Windows 10 1607 and later, the system's before that.

#include <windows.h>

namespace tonedeck {

int WindowDpi(HWND window);

}  // namespace tonedeck
