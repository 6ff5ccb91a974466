#pragma once
// The program's own command line, split as the C runtime splits it.

#include <string>
#include <vector>

namespace tonedeck {

// The arguments after the program's name.
std::vector<std::u16string> CommandLineArguments();

}  // namespace tonedeck
