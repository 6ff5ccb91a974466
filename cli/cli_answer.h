#pragma once
// How a command answers: text lines, or with --json one object on standard output.

#include <ostream>
#include <string_view>

#include "cli/command_line.h"

namespace tonedeck {

void Say(std::ostream& stream, std::u16string_view text);

inline int Code(CliExit exit) { return static_cast<int>(exit); }

// The answer of a command that failed: one line on `err`, or with --json one object on `out`.
int Refuse(const CliRequest& request, std::u16string_view command, CliExit exit,
           std::u16string_view reason, std::ostream& out, std::ostream& err);

}  // namespace tonedeck
