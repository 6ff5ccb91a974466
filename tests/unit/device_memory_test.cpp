// Two devices of the family on one panel: each keeps its own settings across arrivals, a device
// without settings starts from the current or the shipped ones, an older LastProfile.ini becomes
// the first device's, and a damaged device file costs only its damaged keys.

#include <gtest/gtest.h>

#include "common/user_file.h"
#include "panel/device/device_identity.h"
#include "panel/settings/profile_format.h"
#include "panel/window/window_errors.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::kPanelAppDir;
using test::PanelWorld;
using test::TrafficEvent;

// Paths in the simulated user folder. The two device files are named by DeviceSettingsFileName
// from vendor, product and instance, as the identity tests at the end check.
const std::u16string kUserFolder = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\";
const std::u16string kLastProfile = kUserFolder + u"LastProfile.ini";
const std::u16string kUserConfig = kUserFolder + u"AudioConfig.cfg";
const std::u16string kFileA = kUserFolder + u"Device-0C76-161B-7-1A2B3C4D-0-0000.ini";
const std::u16string kFileB = kUserFolder + u"Device-0C76-1620-7-5E6F7A8B-0-0000.ini";
// The second device: same vendor as A, another product and instance; the empty braces leave that
// field at its default.
const SoundDeviceOptions kDeviceB{0x0C76, 0x1620, {}, u"5E6F7A8B"};

using Bytes = std::vector<uint8_t>;

// One line per event, giving kind, code and bytes in decimal, so a traffic mismatch prints as a
// readable text difference.
std::string Describe(const std::vector<TrafficEvent>& traffic) {
    std::string text;
    for (const TrafficEvent& event : traffic) {
        text += event.kind + " " + std::to_string(event.code) + ":";
        for (uint8_t byte : event.bytes) text += " " + std::to_string(byte);
        text += "\n";
    }
    return text;
}

// The panel with device A (the world's first) and device B, one plugged in at a time.
struct TwoDevices : PanelWorld {
    // B is added and unplugged at once, and its notices are dropped, so the panel only ever finds
    // A at construction.
    TwoDevices() {
        deviceB = world.AddSoundDevice(kDeviceB);
        world.Unplug(deviceB);
        world.TakeNotices();
    }
    ~TwoDevices() {
        // A test may reset the panel itself; OnExit runs only when a panel is left.
        if (panel) panel->OnExit();
    }
    void Deliver() {
        // Notices are handed over one at a time, each followed by AfterEvent, as separate events.
        for (const DeviceChange& change : world.TakeNotices()) {
            Panel().OnDeviceChange(change);
            Panel().AfterEvent();
        }
    }
    void Unplug(int unit) {
        world.Unplug(unit);
        Deliver();
    }
    // The device traffic of the arrival.
    std::vector<TrafficEvent> Plug(int unit) {
        // Cleared before the plug, so only the arrival's own traffic is returned.
        timeline.clear();
        world.Plug(unit);
        Deliver();
        return timeline;
    }
    // The held settings in the same profile byte form the files use, so state and files compare
    // directly.
    Bytes Held() { return ProfileDocumentOf(Panel().Settings()).Bytes(); }
    // A change of EQ, a band, 3D and the LED: nothing of it is a start value.
    void ChangeEverything() {
        Click(u"EQEQENImage");
        // Drags the 60 Hz slider away from its start; the tests tell this change from the start by
        // the band's caption.
        Drag(u"EQ60HzSliderImage", 0, -500);
        Click(u"EQ3DENImage");
        Click(u"LEDImage");
    }
    std::optional<std::u16string> NamedDevice() {
        // LastDevice under Devices in the user's AudioConfig.cfg, holding the identity text of the
        // last device.
        return ReadUserDocument(files, kUserConfig).Value(u"Devices", u"LastDevice");
    }
    int deviceB = -1;
};

// What the panel has always sent when a device arrives while it holds `held`: a panel started
// without a device, from a LastProfile.ini with these settings, and the device plugged in.
std::vector<TrafficEvent> ArrivalAsBefore(const Bytes& held, bool deviceB) {
    // A separate reference world: started without a device from a LastProfile.ini holding `held`,
    // then given the device. Its arrival traffic is the baseline that the per-device path must
    // match.
    TwoDevices before;
    before.files.PutFile(kLastProfile, held);
    before.world.Unplug(before.sound);
    before.world.TakeNotices();
    before.Panel().Construct();
    // If the reference panel did not take `held` from the file, its traffic would not be a
    // baseline for these settings.
    EXPECT_EQ(before.Held(), held);
    return before.Plug(deviceB ? before.deviceB : before.sound);
}

Bytes ShippedSettings() {
    // A world started with no changes, so its settings are the shipped ones; each call builds a
    // new world.
    PanelWorld fresh;
    fresh.Panel().Construct();
    Bytes shipped = ProfileDocumentOf(fresh.Panel().Settings()).Bytes();
    fresh.Panel().OnExit();
    return shipped;
}

TEST(DeviceMemory, EachDeviceComesBackWithItsOwnSettingsAndANewOneStartsAsChosen) {
    // The whole sequence runs once for each choice of where a new device's settings start.
    for (const bool fromCurrent : {true, false}) {
        SCOPED_TRACE(fromCurrent ? "new devices start from the current settings"
                                 : "new devices start from the shipped settings");
        TwoDevices w;
        w.Panel().Construct();
        // Starting from the current settings is the default, so only the shipped pass changes the
        // choice.
        if (!fromCurrent) w.Panel().SetNewDevicesStartFromCurrent(false);
        w.ChangeEverything();
        const Bytes a = w.Held();
        // If the changes equalled the shipped settings, the two passes would not differ.
        ASSERT_NE(a, ShippedSettings());

        w.Unplug(w.sound);
        EXPECT_EQ(w.files.FileBytes(kFileA), a) << "kept when the device left";

        const std::vector<TrafficEvent> arrivalB = w.Plug(w.deviceB);
        // B has no file yet, so it starts from A's settings or from the shipped ones, as chosen.
        const Bytes startB = fromCurrent ? a : ShippedSettings();
        EXPECT_EQ(w.Held(), startB);
        EXPECT_EQ(w.At(u"EQ60HzValueLabel").caption, fromCurrent ? u"fff" : u"400");
        // B's arrival must send exactly what a start with these settings in LastProfile.ini sent.
        EXPECT_EQ(Describe(arrivalB), Describe(ArrivalAsBefore(startB, true)));
        EXPECT_EQ(w.files.FileBytes(kFileB), startB);
        // LastProfile.ini and LastDevice follow whichever device arrived last.
        EXPECT_EQ(w.files.FileBytes(kLastProfile), startB) << "the last device's settings";
        EXPECT_EQ(w.NamedDevice(), u"0C76:1620:7&5E6F7A8B&0&0000");

        // B is changed so its file differs from A's; A's return must then bring back A's settings,
        // not B's.
        w.Click(u"LEDImage");
        w.Drag(u"EQ60HzSliderImage", 0, 500);
        const Bytes b = w.Held();
        w.Unplug(w.deviceB);
        EXPECT_EQ(w.files.FileBytes(kFileB), b);

        const std::vector<TrafficEvent> arrivalA = w.Plug(w.sound);
        EXPECT_EQ(w.Held(), a);
        EXPECT_EQ(w.At(u"EQ60HzValueLabel").caption, u"fff");
        EXPECT_EQ(Describe(arrivalA), Describe(ArrivalAsBefore(a, false)));
        EXPECT_EQ(w.files.FileBytes(kLastProfile), a);
        EXPECT_EQ(w.files.FileBytes(kFileB), b) << "B's settings untouched by A's return";
        // No notice is raised anywhere in the sequence.
        EXPECT_TRUE(w.shell.notices.empty());
    }
}

// A program's profile is on the device when it leaves: the files keep the user's own settings,
// and the next device starts from those, not from the program's.
TEST(DeviceMemory, AProgramsProfileStaysWithTheDeviceThatHadIt) {
    TwoDevices w;
    w.Panel().Construct();
    w.ChangeEverything();
    const Bytes own = w.Held();
    const std::u16string gaming = kUserFolder + u"Gaming.ini";
    w.files.PutFile(gaming, ShippedSettings());
    // The shipped settings are applied as a program's profile, so the panel now holds them while
    // the user's own settings are `own`.
    ASSERT_TRUE(w.Panel().Profiles().LoadAppProfile(gaming).applied);
    ASSERT_EQ(w.Held(), ShippedSettings());

    w.Unplug(w.sound);
    // A's file gets the user's own settings, not the program's.
    EXPECT_EQ(w.files.FileBytes(kFileA), own);
    w.Plug(w.deviceB);
    EXPECT_EQ(w.Held(), own);
    EXPECT_FALSE(w.Panel().Profiles().HoldingUserSettings());
    EXPECT_EQ(w.files.FileBytes(kFileB), own);
    EXPECT_EQ(w.files.FileBytes(kLastProfile), own);
}

// LastProfile.ini read-only: the device's own file and the user's configuration are still written
// at every change, at unplug and at the exit; the failure is told once during the run and again
// by the exit; the next start takes the newer settings from the device's file.
TEST(DeviceMemory, AReadOnlyLastProfileDoesNotKeepTheOtherFilesFromBeingSaved) {
    TwoDevices w;
    w.Panel().Construct();
    // Moves the clock 10 ms past the save quiet period and runs AfterEvent, so a change waiting to
    // be saved is written. Checks made without it may see a save still pending.
    const auto settle = [&w] {
        w.clock.Advance(kSaveQuietMs + 10);
        w.Panel().AfterEvent();
    };
    w.ChangeEverything();
    settle();
    const Bytes before = w.files.FileBytes(kLastProfile);
    ASSERT_EQ(before, w.Held());
    // From here every write of LastProfile.ini fails; the other files must still be written.
    w.files.MakeFileReadOnly(kLastProfile);

    w.Click(u"LEDImage");
    settle();
    EXPECT_EQ(w.files.FileBytes(kFileA), w.Held()) << "written on the change";
    // Exactly one notice, naming LastProfile.ini but not A's file.
    ASSERT_EQ(w.shell.notices.size(), 1u);
    EXPECT_NE(w.shell.notices[0].find(kLastProfile), std::u16string::npos);
    EXPECT_EQ(w.shell.notices[0].find(kFileA), std::u16string::npos) << "only the failing file";
    // A second failing save; the count check after the next plug shows it added no notice.
    w.Click(u"EQ3DENImage");
    settle();
    EXPECT_EQ(w.files.FileBytes(kFileA), w.Held());
    // The configuration is written by the setter itself, with no settle.
    w.Panel().SetNewDevicesStartFromCurrent(false);
    EXPECT_EQ(ReadUserDocument(w.files, kUserConfig).Value(u"Devices", u"NewDeviceStarts"),
              u"defaults")
        << "the configuration is still written";

    // No settle here, so it is the unplug that writes A's file.
    w.Click(u"LEDImage");
    w.Unplug(w.sound);
    EXPECT_EQ(w.files.FileBytes(kFileA), w.Held()) << "written at unplug";
    w.Plug(w.sound);
    w.Click(u"EQEQENImage");
    EXPECT_EQ(w.shell.notices.size(), 1u) << "told once, not at every save";

    const Bytes last = w.Held();
    // The exit throws FileLoadError for LastProfile.ini but still writes A's file; the panel is
    // then dropped by hand.
    EXPECT_THROW(w.Panel().OnExit(), FileLoadError) << "the exit tells it";
    w.panel.reset();
    EXPECT_EQ(w.files.FileBytes(kFileA), last) << "written at the exit";
    // LastProfile.ini keeps what it held before it became read-only.
    EXPECT_EQ(w.files.FileBytes(kLastProfile), before);
    EXPECT_EQ(w.NamedDevice(), u"0C76:161B:7&1A2B3C4D&0&0000");

    w.files.ClearFaults();
    w.shell.notices.clear();
    // LastProfile.ini is now older than A's file, and the start must take the newer settings from
    // A's file.
    w.Panel().Construct();
    EXPECT_EQ(w.Held(), last) << "the change is back after the flag is cleared";
    EXPECT_TRUE(w.shell.notices.empty());
    w.Click(u"LEDImage");
    settle();
    // Once writable again, the next settled change brings LastProfile.ini up to date.
    EXPECT_EQ(w.files.FileBytes(kLastProfile), w.Held()) << "LastProfile.ini catches up";
    w.panel->OnExit();
    w.panel.reset();
    w.Panel().Construct();
    // After a clean exit, the next start holds what LastProfile.ini holds.
    EXPECT_EQ(w.Held(), w.files.FileBytes(kLastProfile));
}

TEST(DeviceMemory, TheChoiceForNewDevicesIsKeptForTheUser) {
    TwoDevices w;
    w.Panel().Construct();
    // Without a stored choice, new devices start from the current settings.
    EXPECT_TRUE(w.Panel().NewDevicesStartFromCurrent()) << "as the panel always did";
    w.Panel().SetNewDevicesStartFromCurrent(false);
    EXPECT_EQ(ReadUserDocument(w.files, kUserConfig).Value(u"Devices", u"NewDeviceStarts"),
              u"defaults");
    w.Panel().OnExit();
    w.panel.reset();
    w.Panel().Construct();
    EXPECT_FALSE(w.Panel().NewDevicesStartFromCurrent());

    // The folder is made read-only so that writing AudioConfig.cfg fails; the faults are cleared
    // afterwards, before the world's teardown runs OnExit.
    w.files.MakeReadOnly(kUserFolder);
    w.Panel().SetNewDevicesStartFromCurrent(true);
    ASSERT_EQ(w.shell.notices.size(), 1u);
    EXPECT_NE(w.shell.notices[0].find(kUserConfig), std::u16string::npos) << "a failure is told";
    w.files.ClearFaults();
}

// LastProfile.ini of a version without device files, then a start with another device.
TEST(DeviceMemory, AStoredLastProfileBecomesTheFirstDevicesAndStaysItsWhenAnotherStarts) {
    TwoDevices w;
    w.Panel().Construct();
    w.ChangeEverything();
    w.Panel().OnExit();
    w.panel.reset();
    const Bytes stored = w.files.FileBytes(kLastProfile);
    // As the previous version left the user's folder.
    w.files.RemoveFile(kFileA);
    w.files.PutFile(kUserConfig, w.files.FileBytes(kPanelAppDir + u"AudioConfig.cfg"));

    w.Panel().Construct();
    // With no device file, the start takes LastProfile.ini's settings, and the exit then writes
    // them into A's file.
    EXPECT_EQ(w.Held(), stored);
    w.Panel().OnExit();
    w.panel.reset();
    EXPECT_EQ(w.files.FileBytes(kFileA), stored);
    EXPECT_EQ(w.NamedDevice(), u"0C76:161B:7&1A2B3C4D&0&0000");

    // B has settings of its own and is the one plugged in at the next start.
    const Bytes b = ShippedSettings();
    w.files.PutFile(kFileB, b);
    // The devices are swapped in the world before construction and the notices dropped, so the
    // panel finds B already present at start.
    w.world.Unplug(w.sound);
    w.world.Plug(w.deviceB);
    w.world.TakeNotices();
    w.timeline.clear();
    w.Panel().Construct();
    EXPECT_EQ(w.Held(), b);
    // B's start must not overwrite A's file.
    EXPECT_EQ(w.files.FileBytes(kFileA), stored) << "A's settings are not lost";
    EXPECT_EQ(w.files.FileBytes(kLastProfile), b);
    EXPECT_EQ(w.NamedDevice(), u"0C76:1620:7&5E6F7A8B&0&0000");
    EXPECT_TRUE(w.shell.notices.empty());

    // The start sent B's settings as a start with them in LastProfile.ini always did.
    TwoDevices before;
    // The reference start: B present, with its settings only in LastProfile.ini.
    before.files.PutFile(kLastProfile, b);
    before.world.Unplug(before.sound);
    before.world.Plug(before.deviceB);
    before.world.TakeNotices();
    before.Panel().Construct();
    EXPECT_EQ(Describe(w.timeline), Describe(before.timeline));
}

// `damage` spoils the file system before B arrives, `told` is text the notice must contain, and
// `keptAside` says whether the file must also be found under a .damaged name with its bytes as
// found.
struct DamageRow {
    const char* name;
    std::function<void(SimFileSystem&)> damage;
    std::u16string told;  // in the notice
    uint16_t s1Band1;     // what the file's usable key gives, or the start's
    bool keptAside;
};

TEST(DeviceMemory, ADamagedDeviceFileCostsOnlyWhatIsDamaged) {
    // In the first row S1 converts and S2 does not, so S1's band keeps 0x7FF and the notice quotes
    // S2. In the second row nothing is usable, so band 1 gets kBandResetCode. In the third the
    // read fails, so the notice names the file and nothing is set aside.
    const std::vector<DamageRow> rows = {
        {"a key that does not convert",
         [](SimFileSystem& f) { f.PutFile(kFileB, "[EQ]\r\nS1=0x7FF,0,0,0,0,1\r\nS2=0x1,zz\r\n"); },
         u"[EQ] S2 = \"0x1,zz\"", 0x7FF, true},
        {"a file that holds no settings",
         [](SimFileSystem& f) { f.PutFile(kFileB, "\x01\x02garbage"); }, u"holds no sound settings",
         kBandResetCode, true},
        {"a file that cannot be read",
         [](SimFileSystem& f) {
             f.PutFile(kFileB, "[EQ]\r\nS1=0x7FF,0,0,0,0,1\r\n");
             f.FailReads(kFileB, FileReadStatus::ReadFailed);
         },
         kFileB, kBandResetCode, false},
    };
    for (const DamageRow& row : rows) {
        SCOPED_TRACE(row.name);
        TwoDevices w;
        w.Panel().Construct();
        // New devices start from the shipped settings, so anything not taken from the file must
        // come back as kBandResetCode.
        w.Panel().SetNewDevicesStartFromCurrent(false);
        w.ChangeEverything();
        w.Unplug(w.sound);
        row.damage(w.files);
        // The bytes before the panel reads them, for comparison with the .damaged copy.
        const Bytes asFound = w.files.FileBytes(kFileB);

        w.Plug(w.deviceB);
        ASSERT_EQ(w.shell.notices.size(), 1u);
        EXPECT_NE(w.shell.notices[0].find(row.told), std::u16string::npos)
            << U16ToUtf8(w.shell.notices[0]);
        EXPECT_TRUE(w.Panel().Settings().devicePresent);
        // Band 1 of preset 1, which only the first row's usable S1 key sets.
        EXPECT_EQ(w.Panel().Settings().presets.Load(1).bands[0], row.s1Band1);
        EXPECT_EQ(w.Panel().Settings().presets.Load(2).bands[0], kBandResetCode)
            << "the rest starts as a new device";
        EXPECT_EQ(w.files.FileExists(kFileB + u".damaged"), row.keptAside);
        if (row.keptAside) {
            EXPECT_EQ(w.files.FileBytes(kFileB + u".damaged"), asFound);
        }
        // The faults are cleared before reading B's file back, since the third row makes its reads
        // fail.
        w.files.ClearFaults();
        EXPECT_EQ(w.files.FileBytes(kFileB), w.Held()) << "written whole again";
    }
}

struct PathRow {
    std::u16string path;
    std::u16string instance;
};

// The instance is the text between the second and third '#'. It is uppercased, and characters such
// as space, slash, backslash and é become '_'. It is cut to kInstanceChars characters. A path
// without a third '#' gives an empty instance.
TEST(DeviceIdentity, TheInstanceComesFromTheHidPathWhateverItsCase) {
    const std::vector<PathRow> rows = {
        {u"\\\\?\\hid#vid_0c76&pid_161b&mi_02#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-"
         u"001111000030}",
         u"7&1A2B3C4D&0&0000"},
        {u"\\\\?\\HID#VID_0C76&PID_161B&MI_02#7&1A2B3C4D&0&0000#{4d1e55b2-f16f-11cf-88cb-"
         u"001111000030}",
         u"7&1A2B3C4D&0&0000"},
        {u"\\\\?\\hid#vid_0c76&pid_161b#serial 42/\u00e9\\x#{guid}", u"SERIAL_42___X"},
        {u"\\\\?\\hid#vid_0c76&pid_161b", u""},
        {u"\\\\?\\hid#vid_0c76&pid_161b#no-end", u""},
        {u"a#b#" + std::u16string(100, u'z') + u"#c", std::u16string(kInstanceChars, u'Z')},
    };
    for (const PathRow& row : rows) {
        EXPECT_EQ(InstanceOfHidPath(row.path), row.instance) << U16ToUtf8(row.path);
    }
}

TEST(DeviceIdentity, TheKeptNameReadsBackAndNothingElseDoes) {
    const DeviceIdentity identity{0x0C76, 0x161B, u"7&1A2B3C4D&0&0000"};
    // Vendor and product are written as four uppercase hex digits each, followed by the instance,
    // separated by colons.
    EXPECT_EQ(IdentityText(identity), u"0C76:161B:7&1A2B3C4D&0&0000");
    EXPECT_EQ(ParseIdentityText(IdentityText(identity)), identity);
    // An empty instance still parses.
    EXPECT_EQ(ParseIdentityText(u"0C76:161B:"), (DeviceIdentity{0x0C76, 0x161B, u""}));
    // Lowercase hex and instance parse to the same identity, so instance comparison is after
    // uppercasing.
    EXPECT_EQ(ParseIdentityText(u"0c76:161b:7&1a2b3c4d&0&0000"), identity) << "edited by hand";
    // In the file name the colons and '&' become '-'; with no instance, the name ends after the
    // product.
    EXPECT_EQ(DeviceSettingsFileName(identity), u"Device-0C76-161B-7-1A2B3C4D-0-0000.ini");
    EXPECT_EQ(DeviceSettingsFileName({0x0C76, 0x161B, u""}), u"Device-0C76-161B.ini");
    // Each must be rejected: empty text, no instance part, a wrong separator, a non-hex digit, a
    // space, path characters, a line break, and an instance one character longer than
    // kInstanceChars.
    for (const std::u16string& text : std::vector<std::u16string>{
             u"", u"0C76:161B", u"0C76-161B:1", u"0C7G:161B:1", u"0C76:161B:a b",
             u"0C76:161B:..\\..\\x", u"0C76:161B:1\r\nPath=C:\\x",
             u"0C76:161B:" + std::u16string(kInstanceChars + 1, u'1')}) {
        EXPECT_FALSE(ParseIdentityText(text)) << U16ToUtf8(text);
    }
}

}  // namespace
}  // namespace tonedeck
