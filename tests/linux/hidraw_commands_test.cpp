// The commands on one device over hidraw: what reaches the firmware's registers, what is kept
// in the settings file, and what the answers say.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/linux/linux_fixture.h"

namespace tonedeck::test {
namespace {

// Fixture with nothing of its own: bed_, home_, Run, Reg and Reports come from LinuxCliTest.
class HidrawCommands : public LinuxCliTest {};

TEST_F(HidrawCommands, ListShowsTheFamilysNodesOnly) {
    bed_.Add(0);
    // A node with a foreign vendor and product; neither it nor the one below may appear in either
    // listing.
    bed_.Add(1, 0x1234, 0x5678, "OTHER1");
    bed_.Add(2, 0x0C76, 0x1701, "OTHER2");  // the maker's, but outside the family
    const CliRun run = Run({"list"});
    ASSERT_EQ(run.exit, 0) << Describe(run);
    // Only hidraw0 is listed, as node, vendor:product, serial, name and whether the user may open
    // it.
    EXPECT_EQ(run.out, "/dev/hidraw0  0C76:161B  serial TD0001  \"Sound Device\"  may open\n");

    // The JSON form also carries the bus place, which the plain line leaves out.
    const CliRun json = Run({"list", "--json"});
    ASSERT_EQ(json.exit, 0) << Describe(json);
    EXPECT_EQ(
        json.out,
        "{\"format\":1,\"command\":\"list\",\"exit\":0,\"devices\":[{\"node\":\"/dev/hidraw0\","
        "\"id\":\"0C76:161B\",\"serial\":\"TD0001\",\"place\":\"1-1:1.3\",\"name\":\"Sound "
        "Device\",\"mayOpen\":true}]}\n");
}

// Each command against a device at power-on: the registers it must leave.
struct RegisterCase {
    std::vector<std::string> args;
    // Register read back after the command.
    uint16_t address;
    // Bits of that register the check looks at; the others may hold anything.
    uint8_t mask;
    // Value the masked bits must hold.
    uint8_t expected;
};

TEST_F(HidrawCommands, EachCommandLeavesItsRegisters) {
    // Each band value takes two registers, a low byte and then the low nibble of the next: 4095
    // (0xFFF) gives 0xFF at 288 and 0x0F at 289, and 1024 (0x400) gives 0x00 and 0x04. By these
    // cases -100% gives 0 and +100% gives 4095. Register 297 shares its low nibble with the 12000
    // band and its high bits with the bypass (0x80) and 3D (0x10) flags, hence the masks.
    const RegisterCase cases[] = {
        {{"eq", "on"}, 256, 0x04, 0x04},  // DSP on
        {{"eq", "on"}, 297, 0x80, 0x00},  // bypass off
        {{"3d", "on"}, 394, 0x40, 0x40},  // 3D enable
        {{"3d", "on"}, 297, 0x10, 0x10},  // the block's 3D flag
        {{"band", "60", "4095"}, 288, 0xFF, 0xFF},
        {{"band", "60", "4095"}, 289, 0x0F, 0x0F},
        {{"band", "300", "-100%"}, 290, 0xFF, 0x00},
        {{"band", "300", "-100%"}, 291, 0x0F, 0x00},
        {{"band", "12000", "+100%"}, 296, 0xFF, 0xFF},
        {{"band", "12000", "+100%"}, 297, 0x0F, 0x0F},
        {{"band", "1200", "0%"}, 292, 0xFF, 0x00},  // flat: 1024
        {{"band", "1200", "0%"}, 293, 0x0F, 0x04},
    };
    int index = 0;
    for (const RegisterCase& c : cases) {
        // A fresh device per case starts at power-on registers; index gives it its own node and
        // serial.
        HidrawDevice& device = bed_.Add(index, 0x0C76, 0x161B, "TD" + std::to_string(index));
        const CliRun run = Run(c.args);
        ASSERT_EQ(run.exit, 0) << c.args[0] << " " << Describe(run);
        EXPECT_EQ(Reg(device, c.address) & c.mask, c.expected)
            << c.args[0] << " " << c.args[1] << " register " << c.address;
        // Unplugged so the next case finds exactly one device; with two plugged in, a command
        // without --device exits 2.
        bed_.Unplug(device);
        ++index;
    }
}

TEST_F(HidrawCommands, SwitchesAskedForTheStateTheyHaveSendNothing) {
    HidrawDevice& device = bed_.Add(0);
    ASSERT_EQ(Run({"led", "on"}).exit, 0);  // the LED starts on
    EXPECT_EQ(Reports(device), 0u);
    ASSERT_EQ(Run({"eq", "on"}).exit, 0);
    const std::size_t afterOn = Reports(device);
    EXPECT_GT(afterOn, 0u);
    // A repeated eq on must add no report to the count taken after the first.
    ASSERT_EQ(Run({"eq", "on"}).exit, 0);
    EXPECT_EQ(Reports(device), afterOn);
    // Toggling from on turns the equalizer off, which sets the bypass bit again.
    ASSERT_EQ(Run({"eq", "toggle"}).exit, 0);
    EXPECT_EQ(Reg(device, 297) & 0x80, 0x80);  // bypassed again
}

TEST_F(HidrawCommands, LedOffDropsEveryGpioLine) {
    HidrawDevice& device = bed_.Add(0);
    const CliRun run = Run({"led", "off"});
    ASSERT_EQ(run.exit, 0) << Describe(run);
    std::lock_guard guard(device.lock);
    // Each GPIO line the firmware reports must be 0.
    for (uint8_t line : device.firmware.gpio()) EXPECT_EQ(line, 0);
}

TEST_F(HidrawCommands, ChangesAreKeptAndApplyPutsThemBackAfterAReplug) {
    HidrawDevice& device = bed_.Add(0);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"preset", "3"}, {"band", "3600", "3000"}, {"eq", "on"}, {"3d", "on"}}) {
        const CliRun run = Run(args);
        ASSERT_EQ(run.exit, 0) << args[0] << " " << Describe(run);
    }
    // Snapshot of the registers the four commands may have set, taken while the device still holds
    // them.
    std::map<uint16_t, uint8_t> before;
    for (uint16_t address :
         {256, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297, 394, 395, 396}) {
        before[address] = Reg(device, address);
    }
    bed_.Unplug(device);
    bed_.Plug(device);  // power-on registers
    // Confirms the replug really reset register 297; otherwise the checks after apply would prove
    // nothing.
    EXPECT_NE(Reg(device, 297), before[297]);
    // apply writes the kept settings back, so each snapshot register must match again.
    const CliRun run = Run({"apply"});
    ASSERT_EQ(run.exit, 0) << Describe(run);
    for (const auto& [address, value] : before) {
        EXPECT_EQ(Reg(device, address), value) << "register " << address;
    }
    const CliRun status = Run({"status", "--json"});
    ASSERT_EQ(status.exit, 0) << Describe(status);
    EXPECT_NE(status.out.find("\"preset\":3,\"eq\":true,\"3d\":true"), std::string::npos)
        << status.out;
    // The readBack fields come from the device: the fourth band (3600) holds the 3000 written and
    // the others stay flat at 1024.
    EXPECT_NE(status.out.find("\"readBack\":{\"dsp\":true,\"eq\":true,\"3d\":true,\"bands\":[1024,"
                              "1024,1024,3000,1024]}"),
              std::string::npos)
        << status.out;
}

TEST_F(HidrawCommands, ResetPutsTheShippedSettingsBack) {
    HidrawDevice& device = bed_.Add(0);
    ASSERT_EQ(Run({"band", "60", "4095"}).exit, 0);
    ASSERT_EQ(Run({"eq", "on"}).exit, 0);
    ASSERT_EQ(Run({"led", "off"}).exit, 0);
    const CliRun run = Run({"reset", "--json"});
    ASSERT_EQ(run.exit, 0) << Describe(run);
    EXPECT_NE(run.out.find("\"preset\":1,\"eq\":false,\"3d\":false,\"led\":true,\"bands\":[1024,"
                           "1024,1024,1024,1024]"),
              std::string::npos)
        << run.out;
    // 1024 split as 0x00 at 288 and 0x04 at 289: band 60 is flat again.
    EXPECT_EQ(Reg(device, 288), 0x00);
    EXPECT_EQ(Reg(device, 289), 0x04);
    // Bypass bit set: the equalizer is off again.
    EXPECT_EQ(Reg(device, 297) & 0x80, 0x80);
    std::lock_guard guard(device.lock);
    // The LED comes back on as the panel switches it on: with a GPIO read.
    EXPECT_EQ(device.firmware.LoggedKinds().back(), SimHidReport::kIdle);
    // A GPIO read must appear somewhere in the log, besides the idle report at its end.
    const auto kinds = device.firmware.LoggedKinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), SimHidReport::kGpioRead), kinds.end());
}

TEST_F(HidrawCommands, ProfilesRoundTripByteForByteWithTheWindowsPanelsFile) {
    bed_.Add(0);
    // A profile the Windows panel saved (the golden story's).
    const auto windowsFile =
        std::filesystem::path(TONEDECK_SOURCE_DIR) / "tests/unit/data/simulate/pages_last.ini";
    const CliRun load = Run({"load", windowsFile.string()});
    ASSERT_EQ(load.exit, 0) << Describe(load);
    const auto saved = home_ / "saved.ini";
    const CliRun save = Run({"save", saved.string()});
    ASSERT_EQ(save.exit, 0) << Describe(save);
    const auto ours = home_ / "ours.ini";
    ASSERT_EQ(Run({"save", ours.string()}).exit, 0);
    // Two saves of one loaded state must be byte-identical.
    EXPECT_EQ(ReadBytes(saved), ReadBytes(ours));
    // What we save, a load reads back to the same file.
    ASSERT_EQ(Run({"reset"}).exit, 0);
    // After reset, loading our own save and saving again must reproduce it exactly.
    ASSERT_EQ(Run({"load", saved.string()}).exit, 0);
    const auto again = home_ / "again.ini";
    ASSERT_EQ(Run({"save", again.string()}).exit, 0);
    EXPECT_EQ(ReadBytes(again), ReadBytes(saved));
}

TEST_F(HidrawCommands, AMissingOrDamagedProfileIsCodeSix) {
    bed_.Add(0);
    // A path that does not exist exits 6 with "no such profile".
    const CliRun missing = Run({"load", (home_ / "nothing.ini").string()});
    EXPECT_EQ(missing.exit, 6) << Describe(missing);
    EXPECT_NE(missing.err.find("no such profile"), std::string::npos);

    const auto broken =
        std::filesystem::path(TONEDECK_SOURCE_DIR) / "tests/unit/data/simulate/broken.ini";
    const CliRun damaged = Run({"load", broken.string()});
    EXPECT_EQ(damaged.exit, 6) << Describe(damaged);
    EXPECT_NE(damaged.err.find("damaged"), std::string::npos) << damaged.err;

    const auto empty = home_ / "empty.ini";
    // A readable INI with none of the profile's sections also counts as no profile: exit 6, in the
    // JSON answer too.
    std::ofstream(empty) << "[Other]\nKey=1\n";
    const CliRun none = Run({"load", empty.string(), "--json"});
    EXPECT_EQ(none.exit, 6);
    EXPECT_NE(none.out.find("\"format\":1,\"command\":\"load\",\"exit\":6"), std::string::npos)
        << none.out;
}

TEST_F(HidrawCommands, WindowsOnlyFeaturesAreNamedNotFaked) {
    HidrawDevice& device = bed_.Add(0);
    // Each of these exits 2 and names Windows instead of acting; across all three the device gets
    // no report.
    for (const char* command : {"effect", "virtual71", "micmute"}) {
        const CliRun run = Run({command, "on"});
        EXPECT_EQ(run.exit, 2) << command;
        EXPECT_NE(run.err.find("Windows"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Reports(device), 0u);
}

TEST_F(HidrawCommands, UdevRuleComesFromTheShippedGroup) {
    const CliRun run = Run({"udev-rule"});
    ASSERT_EQ(run.exit, 0) << Describe(run);
    EXPECT_NE(run.out.find(
                  "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0c76\", ATTRS{idProduct}==\"16??\", "
                  "ATTRS{bcdDevice}==\"0100\", TAG+=\"uaccess\"\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace tonedeck::test
