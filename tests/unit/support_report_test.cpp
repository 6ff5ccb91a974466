/*
 * Tests BuildSupportReport against a simulated machine. ReportMachine installs the program's
 * files, two running services, two unrelated HID devices, system facts and a driver version. Each
 * test then adds a sound device or breaks a part, builds the report, and looks for expected lines
 * in its text and for the expected MachineState. RedirectionWatch sits in the version reader's
 * place and records, at every read, whether system-folder redirection was off. That lets the
 * driver test check both that the read happened with redirection off and that it was turned back
 * on afterwards.
 */
#include "panel/app/support_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/des.h"
#include "common/text.h"
#include "platform/sim/sim_device_world.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_file_versions.h"
#include "platform/sim/sim_service_manager.h"
#include "platform/sim/sim_system_info.h"

namespace tonedeck {
namespace {

constexpr char16_t kInstallFolder[] = u"C:\\Program Files\\Tonedeck\\";
constexpr char16_t kUserConfig[] = u"C:\\Users\\ann\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";
constexpr char16_t kLastProfile[] = u"C:\\Users\\ann\\AppData\\Roaming\\Tonedeck\\LastProfile.ini";
constexpr char16_t kDriverFile[] = u"C:\\Windows\\System32\\drivers\\Tonegate.sys";
// Written as the single ID1 entry of the install folder's group file, followed by MakeEntryCode's
// code for it; the tests expect devices with product IDs 161B and 1620 to fall inside this group.
const std::string kPattern = "USB\\VID_0C76&PID_16XX&REV_0100&MI_00";

// Whether the redirection of the system folder was off at each version read.
class RedirectionWatch : public SimFileVersions {
  public:
    // Holds a reference, so the SimSystemInfo must outlive the watcher; ReportMachine declares
    // `system` before `versions` for this reason.
    explicit RedirectionWatch(SimSystemInfo& system) : system_(system) {}
    // Records the redirection state before delegating, so the vector gets exactly one entry per
    // version read, whether or not a version is found.
    std::optional<FileVersion> Of(const std::u16string& path) override {
        redirectionOff.push_back(system_.redirectionDisabled());
        return SimFileVersions::Of(path);
    }
    std::vector<bool> redirectionOff;

  private:
    SimSystemInfo& system_;
};

// A machine with the program installed, its services running, two HID devices that are not
// the sound device (one whose path names its IDs, one whose path does not), and the per-user
// choices file; tests add the sound device as their state needs it.
struct ReportMachine {
    // The sound device is left out on purpose, so the default machine reports kNoDevice until a
    // test adds one.
    ReportMachine() {
        files.PutFile(std::u16string(kInstallFolder) + u"AudioConfig.cfg",
                      "[USB_VID_PID]\r\nID1=" + kPattern + "," + MakeEntryCode(kPattern) + "\r\n");
        // The text is 30 bytes (an 8-byte section line plus a 22-byte key line), which is the size
        // the report prints; LastProfile.ini is never written, so it is reported missing.
        files.PutFile(kUserConfig, "[Skin]\r\nDefaultSkin=Graphite\r\n");
        services.Install(u"Tonegate", SimService{kServiceRunning});
        services.Install(u"Tonewarden", SimService{kServiceRunning});
        world.AddHidDevice();
        HidDeviceOptions otherBus;
        otherBus.vendorId = 0x1234;
        otherBus.productId = 0x0042;
        otherBus.deviceName = u"ACPI_ABC0001";
        // The second HID device has IDs 1234:0042 and a name that does not carry them, so the
        // report must open it and ask before it can refuse it.
        world.AddHidDevice(otherBus);
        system.wow64 = true;
        system.versionAnswers[284].servicePackMajor = 1;
        // The version entry and the "MZ" file share one path; the driver test removes both to get
        // the "missing" line.
        versions.versions[kDriverFile] = {6, 1, 7601, 3};
        files.PutFile(kDriverFile, "MZ");
    }

    // The facts are fixed strings that reappear word for word in the lines the tests search for,
    // such as the skin, language, hotkey and failed-call lines.
    SupportReport Build() {
        SupportReportFacts facts;
        facts.programVersion = u"1.0.0.0";
        facts.installFolder = kInstallFolder;
        facts.systemFolder = u"C:\\Windows\\System32\\";
        facts.userFiles = {kUserConfig, kLastProfile};
        facts.skin = u"Graphite";
        facts.language = u"English";
        facts.hotkeys = {u"Ctrl+Alt+M (MicMute): in use by another program"};
        facts.failedCalls = {u"CreateFileW(\"\\\\.\\x\") failed: not found (2)"};
        return BuildSupportReport({system, world.deviceTree(), world.hidBus(), world.ioControl(),
                                   services, files, versions},
                                  facts);
    }

    SimFileSystem files;
    SimDeviceWorld world;
    SimServiceManager services;
    SimSystemInfo system;
    RedirectionWatch versions{system};
};

std::string Text(const SupportReport& report) { return U16ToUtf8(report.text); }

// Each case gives the arrangement that produces one MachineState, and the lines that show why; the
// first case adds nothing, so no audio interface exists.
TEST(SupportReport, NamesTheFirstObstacleOfEachStateAndWhatShowsIt) {
    struct Case {
        MachineState state;
        std::function<void(ReportMachine&)> arrange;
        std::vector<std::string> shows;
    };
    const std::string devicePath = "\\\\.\\Class#TonedeckExtension&0C76&161B";
    // The kAllGood case with the stale entry still expects "looking for 0C76:161B", so the listed
    // but removed entry is tried first and the 1620 device behind it is the one taken.
    const Case cases[] = {
        {MachineState::kNoDevice,
         [](ReportMachine&) {},
         {"State: no device\r\n", "Audio interfaces:\r\n  (none)\r\n",
          "HID interfaces: not tried, no audio interface is in the device group"}},
        {MachineState::kDeviceWithoutHid,
         [](ReportMachine& m) {
             SoundDeviceOptions device;
             device.hidOpens = false;
             m.world.AddSoundDevice(device);
         },
         {"State: device without HID\r\n",
          "  USB\\VID_0C76&PID_161B&REV_0100&MI_00: in the device group\r\n",
          "HID interfaces, looking for 0C76:161B:", ": refused: it does not open\r\n",
          ": refused: its path names another device\r\n"}},
        {MachineState::kDriverMissing,
         [](ReportMachine& m) {
             SoundDeviceOptions device;
             device.filterRunning = false;
             m.world.AddSoundDevice(device);
             m.services.At(u"Tonegate").state = kServiceStopped;
         },
         {"State: driver missing\r\n", ": the device's, taken\r\n",
          "Filter driver Tonegate: stopped\r\n", devicePath + ": does not open\r\n"}},
        {MachineState::kServiceStopped,
         [](ReportMachine& m) {
             m.world.AddSoundDevice();
             m.services.At(u"Tonewarden").state = kServiceStopped;
         },
         {"State: service stopped\r\n", devicePath + ": opens\r\n",
          "Device service Tonewarden: stopped\r\n"}},
        // A removed device's audio entry that stays listed: the present one behind it counts.
        {MachineState::kAllGood,
         [](ReportMachine& m) {
             SimDeviceNode stale;
             stale.hardwareIds = {u"USB\\VID_0C76&PID_161B&REV_0100&MI_00"};
             stale.interfaceClasses = {kKsCategoryAudio};
             stale.interfacePath = u"\\\\?\\usb#vid_0c76&pid_161b&mi_00#stale";
             stale.present = true;
             m.world.AddDeviceNode(stale);
             m.world.AddSoundDevice({.productId = 0x1620, .instance = u"5E6F7A8B"});
         },
         {"State: all good\r\n", "HID interfaces, looking for 0C76:161B:",
          "HID interfaces, looking for 0C76:1620:", ": the device's, taken\r\n",
          "\\\\.\\Class#TonedeckExtension&0C76&1620: opens\r\n"}},
        {MachineState::kAllGood,
         [](ReportMachine& m) { m.world.AddSoundDevice(); },
         {"State: all good\r\n", ": the device's, taken\r\n",
          // Opened and asked, since its path does not name its IDs.
          ": refused: it answers as 1234:0042\r\n", "Filter driver Tonegate: running\r\n",
          devicePath + ": opens\r\n", "Device service Tonewarden: running\r\n"}},
    };
    // A new ReportMachine per case keeps one case's arrangement, such as a stopped service, out of
    // the next case.
    for (const Case& c : cases) {
        const std::string name(U16ToUtf8(MachineStateName(c.state)));
        ReportMachine machine;
        c.arrange(machine);
        const SupportReport report = machine.Build();
        EXPECT_EQ(report.state, c.state) << name;
        const std::string text = Text(report);
        for (const std::string& line : c.shows) {
            EXPECT_NE(text.find(line), std::string::npos) << name << " lacks: " << line << "\n"
                                                          << text;
        }
        // A report looks and leaves nothing open behind it.
        EXPECT_EQ(machine.world.OpenHandleCount(), 0u) << name;
        EXPECT_EQ(machine.world.OpenListCount(), 0u) << name;
        EXPECT_EQ(machine.services.OpenHandleCount(), 0u) << name;
    }
}

// One all-good machine; the lines cover the header, program and Windows facts, the group file,
// both user files, the skin and language, the hotkeys, the driver version and the failed calls in
// the order they were given.
TEST(SupportReport, CarriesTheMachineTheUsersFilesAndTheProgramsOwnFailures) {
    ReportMachine machine;
    machine.world.AddSoundDevice();
    const std::string text = Text(machine.Build());
    for (const char* line : {
             "Tonedeck support report\r\nState: all good\r\n",
             "Program: version 1.0.0.0, 32-bit\r\n",
             "Windows 6.1 build 7601 service pack 1, 64-bit; the program runs under WoW64\r\n",
             "Device group [USB_VID_PID] of C:\\Program Files\\Tonedeck\\AudioConfig.cfg: "
             "loaded\r\n",
             "  C:\\Users\\ann\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg: reads, 30 bytes\r\n",
             "  C:\\Users\\ann\\AppData\\Roaming\\Tonedeck\\LastProfile.ini: missing\r\n",
             "Skin: Graphite\r\nLanguage: English\r\n",
             "Hotkeys:\r\n  Ctrl+Alt+M (MicMute): in use by another program\r\n",
             "  C:\\Windows\\System32\\drivers\\Tonegate.sys: version 6.1.7601.3\r\n",
             "Failed system calls, oldest first:\r\n  CreateFileW(\"\\\\.\\x\") failed: not found "
             "(2)\r\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << "lacks: " << line << "\n" << text;
    }
}

TEST(SupportReport, AGroupThatDoesNotLoadAndServicesOutOfReachAreSaidSo) {
    ReportMachine machine;
    machine.world.AddSoundDevice();
    // A group file with only an unrelated section fails to load; with no group, the plugged-in
    // sound device counts as no device.
    machine.files.PutFile(std::u16string(kInstallFolder) + u"AudioConfig.cfg", "[Other]\r\n");
    // With the manager failing, both the filter driver line and the device service line say the
    // manager cannot be opened rather than giving a service state.
    machine.services.managerFails = true;
    const SupportReport report = machine.Build();
    // Without the group no audio interface is the device's, whatever is plugged in.
    EXPECT_EQ(report.state, MachineState::kNoDevice);
    const std::string text = Text(report);
    for (const char* line : {
             "AudioConfig.cfg: not loaded, code 2\r\n",
             "USB\\VID_0C76&PID_161B&REV_0100&MI_00: not in the device group\r\n",
             "Filter driver Tonegate: the service manager cannot be opened\r\n",
             "Device service Tonewarden: the service manager cannot be opened\r\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << "lacks: " << line << "\n" << text;
    }
}

TEST(SupportReport, AHotkeysLineNamesItsKeyActionAndResult) {
    // The line uses only the modifiers, the key and the action name; the third member of the
    // binding does not appear in the text.
    const HotkeyBinding binding{QuickAction::MicMute, {kHotkeyCtrl | kHotkeyAlt, 'M'}, 3};
    EXPECT_EQ(HotkeyResultLine(binding, u"registered"), u"Ctrl+Alt+M (MicMute): registered");
}

// In each case the version is read exactly once. Redirection is off during that read only when
// wow64 is set, and it is back on after the report is built.
TEST(SupportReport, TheDriversVersionIsReadFromTheNativeSystemFolder) {
    struct Case {
        const char* what;
        bool wow64;
        bool driverThere;
        const char* line;
    };
    const Case cases[] = {
        {"a 32-bit program on a 64-bit Windows", true, true, ": version 6.1.7601.3\r\n"},
        {"a 32-bit Windows", false, true, ": version 6.1.7601.3\r\n"},
        {"no driver file", true, false, "drivers\\Tonegate.sys: missing\r\n"},
    };
    for (const Case& c : cases) {
        ReportMachine machine;
        machine.system.wow64 = c.wow64;
        if (!c.driverThere) {
            // Clearing the version answers and deleting the file together makes the driver line
            // read "missing"; the single recorded read shows the version is still asked for.
            machine.versions.versions.clear();
            machine.files.RemoveFile(kDriverFile);
        }
        const std::string text = Text(machine.Build());
        EXPECT_NE(text.find(c.line), std::string::npos) << c.what << "\n" << text;
        EXPECT_EQ(machine.versions.redirectionOff, std::vector<bool>{c.wow64}) << c.what;
        EXPECT_FALSE(machine.system.redirectionDisabled()) << c.what << ": left off";
    }
}

}  // namespace
}  // namespace tonedeck
