#pragma once
// The help and the man page, both from the command table.

#include <string>

namespace tonedeck {

std::u16string HelpText();
// roff for man(7).
std::u16string ManPageText();

}  // namespace tonedeck
