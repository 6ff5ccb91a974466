#pragma once
// `tonedeck`'s arguments read into one request, by the command table; the values the Windows
// panel's command line also takes are read by its own rule.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_table.h"
#include "panel/app/panel_command.h"

namespace tonedeck {

inline constexpr int kBandFrequencies[] = {60, 300, 1200, 3600, 12000};

struct CliRequest {
    CliCommandId command = CliCommandId::List;
    bool help = false;
    bool manPage = false;  // --man-page: the man page's roff, for the build
    bool json = false;
    std::u16string device;           // --device, as given
    SwitchTo to = SwitchTo::Toggle;  // eq, 3d, led
    int preset = 1;                  // preset
    int band = 0;                    // band: 0 to 4
    uint16_t code = 0;               // band
    std::u16string file;             // load, save
};

struct CliProblem {
    std::u16string reason;
};

using CliReading = std::variant<CliRequest, CliProblem>;

// The arguments after the program's name. `--help` anywhere asks for the help alone.
CliReading ReadCliArguments(const std::vector<std::u16string>& arguments);

// "+25%" and "-100%" as knob places (0% flat), or a band code "0" to "4095".
std::variant<uint16_t, CliProblem> ReadBandValue(std::u16string_view text);

}  // namespace tonedeck
