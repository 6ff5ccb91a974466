// tonedeck: the Linux command line over hidraw.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "cli/tonedeck_cli.h"
#include "common/text.h"
#include "platform/linux/hidraw_bus.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/no_filter_driver.h"
#include "platform/linux/posix_file_system.h"
#include "platform/linux/udev_nodes.h"

namespace {

// Written only by the signal handler and read by the stop callback given to RunTonedeck. The
// volatile sig_atomic_t type makes the write from a handler well defined.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

std::u16string SettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // Only absolute values are used. A relative XDG_CONFIG_HOME or HOME falls through, and with
    // neither the folder becomes ".config/tonedeck" relative to the working directory.
    if (config && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        folder = std::string(home) + "/.config";
    } else {
        folder = ".config";
    }
    return tonedeck::Utf8ToU16(folder + "/tonedeck");
}

// The shipped AudioConfig.cfg: beside the program in its build folder, else where it installs.
std::u16string GroupFile() {
    std::error_code error;
    // If the link cannot be read, error stays set, both candidates are skipped, and the configured
    // data directory is returned.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path candidates[] = {
        self.parent_path() / "AudioConfig.cfg",
        self.parent_path().parent_path() / TONEDECK_DATA_SUBDIR / "AudioConfig.cfg",
    };
    for (const auto& candidate : candidates) {
        // A separate code for each check, so a failed is_regular_file returns false instead of
        // throwing.
        std::error_code missing;
        if (!error && std::filesystem::is_regular_file(candidate, missing)) {
            return tonedeck::Utf8ToU16(candidate.string());
        }
    }
    return tonedeck::Utf8ToU16(TONEDECK_DATA_DIR "/AudioConfig.cfg");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(tonedeck::Utf8ToU16(argv[i]));
    // Both SIGINT and SIGTERM only set the flag, so the run can end itself when it next polls.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    tonedeck::UdevNodes nodes;
    tonedeck::HidrawBus bus(nodes);
    tonedeck::NoFilterDriver driver;
    tonedeck::PosixFileSystem files;
    tonedeck::LinuxClock clock;
    // The stop callback lets the command poll whether one of the two signals has arrived.
    return tonedeck::RunTonedeck(arguments, {nodes, bus, driver, files, clock},
                                 {SettingsFolder(), GroupFile()}, std::cout, std::cerr,
                                 [] { return stopSignal != 0; });
}
