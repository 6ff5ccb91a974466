#pragma once
// `tonedeck` run in this process, as a fresh program each time: its own udev, hidraw bus and
// files, the shipped device-ID group, and a settings folder of the test's own.

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tonedeck_cli.h"
#include "common/text.h"
#include "platform/linux/hidraw_bus.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/no_filter_driver.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/udev_nodes.h"

namespace tonedeck::test {

struct CliRun {
    int exit = -1;
    std::string out;
    std::string err;
};

inline std::filesystem::path GroupFile() {
    return std::filesystem::path(TONEDECK_SOURCE_DIR) / "data/AudioConfig.cfg";
}

inline CliRun RunCli(
    const std::filesystem::path& configHome, const std::vector<std::string>& args,
    const StopRequested& stop = [] { return false; }) {
    std::vector<std::u16string> arguments;
    for (const std::string& arg : args) arguments.push_back(Utf8ToU16(arg));
    UdevNodes nodes;
    HidrawBus bus(nodes);
    NoFilterDriver driver;
    PosixFileSystem files;
    LinuxClock clock;
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.exit = RunTonedeck(
        arguments, {nodes, bus, driver, files, clock},
        {Utf8ToU16((configHome / "tonedeck").string()), Utf8ToU16(GroupFile().string())}, out, err,
        stop);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::string Describe(const CliRun& run) {
    return "exit " + std::to_string(run.exit) + "\nout: " + run.out + "\nerr: " + run.err;
}

}  // namespace tonedeck::test
