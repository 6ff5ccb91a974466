/*
 * Gives each gtest case a fresh HidrawTestbed and its own settings folder, which SetUp empties and
 * creates and TearDown deletes; Run points the command-line tool at that folder. Reg and Reports
 * read the firmware under the device lock, because the testbed's handlers change it on umockdev's
 * thread.
 */
#pragma once
// A testbed and a settings folder per test, with the helpers the hidraw stories share.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/linux/cli_runner.h"
#include "tests/linux/hidraw_testbed.h"

namespace tonedeck::test {

class LinuxCliTest : public ::testing::Test {
  protected:
    // The pid and the test name keep runs and cases apart, and removing the folder first clears
    // any leftover folder of the same name.
    void SetUp() override {
        // Settings and profiles in a folder whose name is not ASCII.
        home_ = std::filesystem::temp_directory_path() /
                ("tonedeck-linux-\u00dcn\u00efc\u00f6de-\u266b-" + std::to_string(::getpid()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    CliRun Run(const std::vector<std::string>& args) { return RunCli(home_, args); }

    std::filesystem::path SettingsFolder() const { return home_ / "tonedeck"; }
    // For example, serial TD0001 gives Device-0C76-161B-TD0001.ini.
    std::filesystem::path SettingsFile(const std::string& serial = "TD0001") const {
        return SettingsFolder() / ("Device-0C76-161B-" + serial + ".ini");
    }

    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static uint8_t Reg(HidrawDevice& device, uint16_t address) {
        std::lock_guard guard(device.lock);
        return device.firmware.Register(address);
    }
    static std::size_t Reports(HidrawDevice& device) {
        std::lock_guard guard(device.lock);
        return device.firmware.log().size();
    }

    HidrawTestbed bed_;
    std::filesystem::path home_;
};

}  // namespace tonedeck::test
