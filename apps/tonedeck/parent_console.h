#pragma once
// What a start from a console (or a script that reads its output) is told, and the paths it
// names, taken as the console's user meant them.

#include <string>

#include "platform/win32/console_output.h"

namespace tonedeck {

// `path` against the current folder of this process; `path` itself when Windows cannot say.
std::u16string FullPath(const std::u16string& path);

}  // namespace tonedeck
