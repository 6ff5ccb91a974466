// Devices as users meet them: none, one the user may not open, one pulled out in the middle of
// a command, one outside the family, two at once, a damaged settings file, and `watch` across an
// unplug and a plug.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/linux/linux_fixture.h"

namespace tonedeck::test {
namespace {

// Adds to LinuxCliTest a way to run the program as another user and a poll that waits for the
// device to change.
class HidrawDevices : public LinuxCliTest {
  protected:
    // A user other than root, whom the file modes hold to them: root opens any node.
    CliRun RunAsOtherUser(const std::vector<std::string>& args) {
        // When not root, the current user is already held to the file modes, so running in this
        // process tests the same thing.
        if (::geteuid() != 0) return Run(args);
        // The testbed's own folder and the ioctl socket are root's; the node itself stays so.
        ::chmod(bed_.RootDir().c_str(), 0755);
        for (const auto& socket :
             std::filesystem::directory_iterator(bed_.RootDir() + "/ioctl/dev")) {
            ::chmod(socket.path().c_str(), 0777);
        }
        int pipeFds[2];
        // Without a pipe the run comes back empty, with exit -1.
        if (::pipe(pipeFds) != 0) return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            // The group is dropped before the user, since after setuid the process could no longer
            // change its group; a failed drop exits 100 and sends nothing.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
            const CliRun run = RunCli(home_, args);
            // The answer is the exit code, a newline, the output, byte 0x01, then the error text:
            // exit 4 with empty output and error "x" is sent as 4, newline, 0x01, x.
            const std::string answer = std::to_string(run.exit) + "\n" + run.out + "\x01" + run.err;
            [[maybe_unused]] const ssize_t written =
                ::write(pipeFds[1], answer.data(), answer.size());
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        std::string answer;
        char buffer[4096];
        // Reads until end of file, which comes once the child exits, because the parent has closed
        // its own write end.
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
        ::close(pipeFds[0]);
        // Reaps the child; its status is not looked at, since the exit code travels in the answer.
        int status = 0;
        ::waitpid(child, &status, 0);
        CliRun run;
        const std::size_t line = answer.find('\n');
        const std::size_t split = answer.find('\x01');
        // A child that wrote nothing, such as one that failed to drop its user, leaves the run at
        // exit -1 with empty texts.
        if (line == std::string::npos || split == std::string::npos) return run;
        run.exit = std::stoi(answer.substr(0, line));
        run.out = answer.substr(line + 1, split - line - 1);
        run.err = answer.substr(split + 1);
        return run;
    }

    // Polls up to 100 times, 50 ms apart (about five seconds), and returns true as soon as done
    // holds; false means it never did.
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 100; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

// Each device command exits 3 with nothing plugged in, a named node included; list still exits 0
// and says so.
TEST_F(HidrawDevices, NoDeviceIsCodeThree) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"eq", "on"}, {"status"}, {"apply"}, {"--device", "/dev/hidraw7", "preset", "2"}}) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exit, 3) << args[0] << " " << Describe(run);
    }
    const CliRun list = Run({"list"});
    EXPECT_EQ(list.exit, 0);
    EXPECT_EQ(list.out, "No device of the family is plugged in.\n");
}

TEST_F(HidrawDevices, ANodeWithoutPermissionIsCodeFourWithTheUdevHint) {
    HidrawDevice& device = bed_.Add(0);
    // As root, mode 0600 leaves the node to its owner alone, so the other user is refused;
    // otherwise mode 0 refuses even the current user.
    ASSERT_EQ(::chmod(bed_.NodeFile(device).c_str(), ::geteuid() == 0 ? 0600 : 0), 0)
        << bed_.NodeFile(device);
    const CliRun run = RunAsOtherUser({"eq", "on"});
    EXPECT_EQ(run.exit, 4) << Describe(run);
    EXPECT_NE(run.err.find("/dev/hidraw0: open: Permission denied"), std::string::npos) << run.err;
    // The error text carries the command that installs the udev rule.
    EXPECT_NE(run.err.find("tonedeck udev-rule | sudo tee /etc/udev/rules.d/70-tonedeck.rules"),
              std::string::npos)
        << run.err;
    const CliRun list = RunAsOtherUser({"list"});
    EXPECT_EQ(list.exit, 0) << Describe(list);
    EXPECT_NE(list.out.find("may not open (/dev/hidraw0: open: Permission denied)"),
              std::string::npos)
        << list.out;
    // The refused opens reach the firmware with no report.
    EXPECT_EQ(Reports(device), 0u);
}

TEST_F(HidrawDevices, ADevicePulledOutMidCommandIsToldAndTheChangeIsKept) {
    HidrawDevice& device = bed_.Add(0);
    {
        std::lock_guard guard(device.lock);
        // Set under the device's lock like every other change to it; pullAfter makes the device
        // vanish partway through the command.
        device.pullAfter = 4;
    }
    const CliRun run = Run({"preset", "2"});
    EXPECT_EQ(run.exit, 3) << Describe(run);
    EXPECT_NE(run.err.find("/dev/hidraw0: write: No such device (the device was pulled out)"),
              std::string::npos)
        << run.err;
    // Though the command failed, the settings file records preset 2 under the device's
    // vendor:product:serial key.
    EXPECT_NE(ReadBytes(SettingsFolder() / "tonedeck.cfg").find("0C76:161B:TD0001=2"),
              std::string::npos);
}

TEST_F(HidrawDevices, AKernelWithoutInputReportsIsNamed) {
    HidrawDevice& device = bed_.Add(0);
    {
        std::lock_guard guard(device.lock);
        // oldKernel makes the input-report ioctl fail; the run exits 1 and names the kernel
        // release needed.
        device.oldKernel = true;
    }
    const CliRun run = Run({"eq", "on"});
    EXPECT_EQ(run.exit, 1) << Describe(run);
    EXPECT_NE(run.err.find("/dev/hidraw0: HIDIOCGINPUT: Invalid argument (reading input reports "
                           "needs Linux 5.11 or later)"),
              std::string::npos)
        << run.err;
}

TEST_F(HidrawDevices, ADeviceOutsideTheFamilyIsNotTouched) {
    HidrawDevice& other = bed_.Add(0, 0x1234, 0x5678, "X1");
    // The family's vendor and product with 0x0200 as the last argument; like the foreign device it
    // is never called.
    HidrawDevice& laterRelease = bed_.Add(1, 0x0C76, 0x161B, "X2", 0x0200);
    const CliRun named = Run({"--device", "/dev/hidraw0", "eq", "on"});
    EXPECT_EQ(named.exit, 3) << Describe(named);
    EXPECT_NE(named.err.find("/dev/hidraw0 (1234:5678) is not a device of the family"),
              std::string::npos);
    // Without --device neither node counts as the family, so the run finds no device and exits 3.
    const CliRun any = Run({"eq", "on"});
    EXPECT_EQ(any.exit, 3) << Describe(any);
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(laterRelease.calls, 0);
}

TEST_F(HidrawDevices, TwoDevicesArePickedByNodeOrSerialAndKeepTheirOwnSettings) {
    HidrawDevice& first = bed_.Add(0, 0x0C76, 0x161B, "TD0001");
    HidrawDevice& second = bed_.Add(1, 0x0C76, 0x161B, "TD0002");
    const CliRun both = Run({"eq", "on"});
    // Two devices and no choice: exit 2, the message lists both nodes with serials, and neither
    // gets a report.
    EXPECT_EQ(both.exit, 2) << Describe(both);
    EXPECT_NE(
        both.err.find("2 devices are plugged in; pick one with --device: /dev/hidraw0 (serial "
                      "TD0001) /dev/hidraw1 (serial TD0002)"),
        std::string::npos)
        << both.err;
    EXPECT_EQ(Reports(first) + Reports(second), 0u);

    // Picked by node, only the second leaves bypass; picked by serial in the --device= form, only
    // the first gets band 60 at 4095.
    ASSERT_EQ(Run({"--device", "/dev/hidraw1", "eq", "on"}).exit, 0);
    EXPECT_EQ(Reg(second, 297) & 0x80, 0);
    EXPECT_EQ(Reg(first, 297) & 0x80, 0x80);
    ASSERT_EQ(Run({"--device=TD0001", "band", "60", "4095"}).exit, 0);
    EXPECT_EQ(Reg(first, 288), 0xFF);
    EXPECT_EQ(Reg(second, 288), 0x00);

    const CliRun status = Run({"status", "--device", "TD0002", "--json"});
    ASSERT_EQ(status.exit, 0) << Describe(status);
    EXPECT_NE(status.out.find("\"eq\":true,\"3d\":false,\"led\":true,\"bands\":[1024,"),
              std::string::npos)
        << status.out;
    // Each serial keeps a settings file of its own.
    EXPECT_TRUE(std::filesystem::exists(SettingsFile("TD0001")));
    EXPECT_TRUE(std::filesystem::exists(SettingsFile("TD0002")));
}

TEST_F(HidrawDevices, ADamagedSettingsFileCostsOnlyItsDamagedPart) {
    bed_.Add(0);
    std::filesystem::create_directories(SettingsFolder());
    // S1 is unreadable, S2 holds 0x100 for five bands and LEDON is 0; only S1 should be lost.
    const std::string damaged =
        "[EQ]\r\nS1=nonsense\r\nS2=0x100,0x100,0x100,0x100,0x100,0\r\n[LED]\r\nLEDON=0\r\n";
    std::ofstream(SettingsFile(), std::ios::binary) << damaged;
    const CliRun status = Run({"status", "--json"});
    ASSERT_EQ(status.exit, 0) << Describe(status);
    EXPECT_NE(status.err.find("is damaged; its other settings are used: [EQ] S1=\"nonsense\""),
              std::string::npos)
        << status.err;
    // LEDON=0 still applies even though S1 in the same file was rejected.
    EXPECT_NE(status.out.find("\"led\":false"), std::string::npos) << status.out;
    // The bands shown are 256 each, the 0x100 of the S2 line.
    EXPECT_NE(status.out.find("[256,256,256,256,256]"), std::string::npos) << status.out;
    // The damaged file is kept byte for byte beside the settings file, with .damaged appended to
    // its name.
    const auto aside = SettingsFile().string() + ".damaged";
    EXPECT_EQ(ReadBytes(aside), damaged);

    // The next change writes the file whole again; the copy aside stays.
    ASSERT_EQ(Run({"eq", "on"}).exit, 0);
    const CliRun again = Run({"status"});
    EXPECT_EQ(again.exit, 0);
    // Once the file is rewritten, status reports no damage.
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(ReadBytes(aside), damaged);
    // A .bak file exists beside it after the rewrite.
    EXPECT_TRUE(std::filesystem::exists(SettingsFile().string() + ".bak"));
}

TEST_F(HidrawDevices, WatchPutsTheSettingsBackAtEveryPlug) {
    HidrawDevice& device = bed_.Add(0);
    ASSERT_EQ(Run({"eq", "on"}).exit, 0);
    ASSERT_EQ(Run({"band", "300", "2000"}).exit, 0);
    bed_.Unplug(device);
    bed_.Plug(device);  // back at power-on, before the watch starts
    // 2000 is 0x7D0, so band 300's low register 290 holds 0xD0 once applied; the replug must have
    // cleared it.
    ASSERT_NE(Reg(device, 290), 2000 & 0xFF);

    std::atomic<bool> stop = false;
    CliRun watched;
    // watch runs on its own thread and returns once its callback sees stop set.
    std::thread watch([&] { watched = RunCli(home_, {"watch"}, [&] { return stop.load(); }); });
    const bool appliedAtStart = WaitFor([&] { return Reg(device, 290) == (2000 & 0xFF); });
    bed_.Unplug(device);
    bed_.Plug(device);
    // Checks that the plug brought register 290 back to its power-on 0x00.
    const bool poweredOn = Reg(device, 290) == 0x00;
    const bool appliedAtPlug =
        WaitFor([&] { return Reg(device, 290) == (2000 & 0xFF) && Reg(device, 297) < 0x80; });
    stop = true;
    // join waits for watch to notice stop and hand back its run.
    watch.join();
    EXPECT_TRUE(appliedAtStart) << Describe(watched);
    EXPECT_TRUE(poweredOn);
    EXPECT_TRUE(appliedAtPlug) << Describe(watched);
    EXPECT_EQ(watched.exit, 0);
    // The output must report the unplug and the settings put back, each under the node named.
    EXPECT_NE(watched.out.find("/dev/hidraw16: unplugged"), std::string::npos) << watched.out;
    EXPECT_NE(watched.out.find("/dev/hidraw32: preset S1, equalizer on"), std::string::npos)
        << watched.out;
}

}  // namespace
}  // namespace tonedeck::test
