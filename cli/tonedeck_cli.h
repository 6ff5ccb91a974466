#pragma once
// `tonedeck` on Linux: one run of the command line on the ports it is given.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ports/clock.h"
#include "ports/device_nodes.h"
#include "ports/file_system.h"
#include "ports/io_control.h"

namespace tonedeck {

struct CliPorts {
    DeviceNodes& nodes;
    NodeBus& bus;
    IoControl& driver;
    FileSystem& files;
    Clock& clock;
};

struct CliPlaces {
    std::u16string settingsFolder;  // "$XDG_CONFIG_HOME/tonedeck"
    std::u16string groupFile;       // the shipped AudioConfig.cfg with the device-ID group
};

// What `watch` asks between waits; true ends it.
using StopRequested = std::function<bool()>;

// The arguments after the program's name; answers go to `out`, problems to `err` (UTF-8). The
// exit code per CliExit.
int RunTonedeck(
    const std::vector<std::u16string>& arguments, CliPorts ports, const CliPlaces& places,
    std::ostream& out, std::ostream& err, const StopRequested& stop = [] { return false; });

}  // namespace tonedeck
