#pragma once
// Text for the console a window program was started from.

#include <string>

namespace tonedeck {

// To the console the program was started from, or its redirected output; false when there is
// none (a start from a shortcut, a macro pad or Explorer).
bool WriteToConsole(const std::u16string& text);

}  // namespace tonedeck
