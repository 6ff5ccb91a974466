#pragma once
// What a start from a console (or a script that reads its output) is told, and the paths it
// names, taken as the console's user meant them.

#include <string>

namespace tonedeck {

// To the console the program was started from, or its redirected output; false when there is
// none (a start from a shortcut or a macro pad).
bool WriteToConsole(const std::u16string& text);

// `path` against the current folder of this process; `path` itself when Windows cannot say.
std::u16string FullPath(const std::u16string& path);

}  // namespace tonedeck
