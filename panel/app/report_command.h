#pragma once
// "Tonedeck.exe /report [FILE]": the support report instead of the panel, to FILE or to the
// console the program was started from.

#include <optional>
#include <string>
#include <vector>

namespace tonedeck {

struct ReportCommand {
    std::optional<std::u16string> file;  // none: the console
};

// The arguments after the program's name. nullopt when they do not ask for the report (the
// panel starts as usual, whatever they hold).
std::optional<ReportCommand> ReadReportCommand(const std::vector<std::u16string>& arguments);

}  // namespace tonedeck
