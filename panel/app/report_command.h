#pragma once
// "Tonedeck.exe /report [FILE]": the support report instead of the panel, to FILE or to the
// console the program was started from. Read with the other arguments (start_arguments.h).

#include <optional>
#include <string>

namespace tonedeck {

struct ReportCommand {
    std::optional<std::u16string> file;  // none: the console
};

}  // namespace tonedeck
