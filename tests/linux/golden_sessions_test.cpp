// The scripted sessions held for the Windows panel (tests/unit/data/simulate), replayed through
// `tonedeck` on hidraw: every step a command line can take gives the same reports, byte for
// byte, as the golden output says the panel sent. The replay of a script ends at its first step
// that sends reports and has no command here (a drag, a page switch, a plug).

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/linux/linux_fixture.h"

namespace tonedeck::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(TONEDECK_SOURCE_DIR) / "tests/unit/data/simulate";

// "out 00 60 29 01 10 00 00 00 00" per report, in order.
using Traffic = std::vector<std::string>;

std::map<int, Traffic> GoldenTraffic(const fs::path& expected) {
    std::map<int, Traffic> steps;
    std::ifstream in(expected);
    const std::regex header(R"(^\[(\d+)\] )");
    const std::regex report(R"(^  hid (out|in) +((?:[0-9A-F]{2} )*[0-9A-F]{2}))");
    int step = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_search(line, match, header)) {
            step = std::stoi(match[1]);
            steps[step];
        } else if (std::regex_search(line, match, report)) {
            steps[step].push_back(match[1].str() + " " + match[2].str());
        }
    }
    return steps;
}

Traffic FirmwareTraffic(HidrawDevice& device) {
    std::lock_guard guard(device.lock);
    Traffic traffic;
    for (const SimHidLogEntry& entry : device.firmware.log()) {
        std::string text = entry.kind == SimHidReport::kInput ? "in" : "out";
        for (std::size_t i = 0; i < entry.bytes.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%s%02X", i == 0 ? " " : " ", entry.bytes[i]);
            text += hex;
        }
        traffic.push_back(text);
    }
    return traffic;
}

std::string Lines(const Traffic& traffic) {
    std::string text;
    for (const auto& line : traffic) text += line + "\n";
    return text;
}

class GoldenSessions : public LinuxCliTest {
  protected:
    // The command a script line stands for; empty for a line that asks nothing of the device,
    // nullopt for one no command can replay.
    std::optional<std::vector<std::string>> CommandOf(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        std::string operand;
        words >> verb >> operand;
        if (verb == "profile") {
            profile_ = (kScripts / operand).string();
            return std::vector<std::string>{};
        }
        if (verb == "start") {
            if (profile_.empty()) return std::vector<std::string>{};
            return std::vector<std::string>{"load", profile_};
        }
        if (verb == "device" || verb == "release" || verb == "tick")
            return std::vector<std::string>{};
        if (verb == "press") {
            const int tag = std::stoi(operand);
            if (tag == 7) return std::vector<std::string>{"eq", "toggle"};
            if (tag == 8) return std::vector<std::string>{"3d", "toggle"};
            if (tag >= 9 && tag <= 12)
                return std::vector<std::string>{"preset", std::to_string(tag - 8)};
            if (tag == 51) return std::vector<std::string>{"led", "toggle"};
        }
        return std::nullopt;
    }

    // The number of steps whose reports were compared.
    int Replay(const std::string& name) {
        const auto golden = GoldenTraffic(kScripts / (name + ".expected"));
        std::ifstream script(kScripts / (name + ".txt"));
        HidrawDevice* device = nullptr;
        int compared = 0;
        int number = 0;
        for (std::string line; std::getline(script, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            if (line == "device absent") absent_ = true;
            const auto command = CommandOf(line);
            const Traffic expected = golden.count(number) ? golden.at(number) : Traffic{};
            if (!device && !absent_ && line == "start") device = &bed_.Add(0);
            // A line that sends nothing changes only the window; one that sends what no command
            // sends ends the replay, as the device's state would part from the panel's.
            if (!command || command->empty()) {
                if (!expected.empty()) break;
                continue;
            }
            if (device) {
                std::lock_guard guard(device->lock);
                device->firmware.ClearLog();
            }
            const CliRun run = Run(*command);
            EXPECT_EQ(run.exit, device ? 0 : 3)
                << name << " line " << number << " " << Describe(run);
            const Traffic sent = device ? FirmwareTraffic(*device) : Traffic{};
            EXPECT_EQ(Lines(sent), Lines(expected))
                << name << " line " << number << " (" << line << ")";
            ++compared;
        }
        return compared;
    }

    std::string profile_;
    bool absent_ = false;
};

TEST_F(GoldenSessions, ButtonsGiveThePanelsReports) {
    // EQ-EN, 3D-EN, EQ-EN again and S2; the equalizer page's RESET has no command.
    EXPECT_EQ(Replay("buttons"), 4);
}

TEST_F(GoldenSessions, AProfileAtTheStartAndAPresetGiveThePanelsReports) {
    // The panel's start with a last profile is a load; S3 follows.
    EXPECT_EQ(Replay("pages"), 2);
}

TEST_F(GoldenSessions, WithoutTheDeviceNothingIsSent) {
    // EQ-EN before the plug: the panel warns, tonedeck ends with code 3; neither sends a report.
    EXPECT_EQ(Replay("hotplug_in_tray"), 1);
}

}  // namespace
}  // namespace tonedeck::test
