/*
 * Tests DevicePresence, the logic that decides whether the sound device is attached, on a
 * SimDeviceWorld. PresenceRig wires a simulated file system, the world's device tree, HID and
 * driver channels, a FakeTimer and a RecordingListener into one DevicePresence, and writes a group
 * file whose one entry accepts the sound device. Tests drive the presence through DetectDevice,
 * OnPollTimer and OnDeviceChange. Deliver feeds it the world's queued notices, while TakeNotices
 * throws them away. The listener records the visible calls in order. Each test ends by closing the
 * presence marker and checking that no handles or lists stay open.
 */
#include "panel/device/device_presence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/des.h"
#include "common/device_id_mgr.h"
#include "common/text.h"
#include "platform/sim/sim_device_world.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

constexpr char16_t kAppDir[] = u"C:\\Program Files\\Tonedeck\\";
constexpr char16_t kConfigPath[] = u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg";
// This is the one group pattern used throughout. Devices with product IDs 161B and 1620 both match
// it in these tests.
const std::string kPattern = "USB\\VID_0C76&PID_16XX&REV_0100&MI_00";

// Builds a [USB_VID_PID] section with keys numbered from 1. For example {"p,c"} gives
// "[USB_VID_PID]\r\nID1=p,c\r\n".
std::string GroupFile(const std::vector<std::string>& entries) {
    std::string text = "[USB_VID_PID]\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += "ID" + std::to_string(i + 1) + "=" + entries[i] + "\r\n";
    }
    return text;
}

// An entry is a pattern, a comma and the code MakeEntryCode derives from that pattern. A later
// test shows a code made from another pattern confirms nothing.
std::string Entry(const std::string& pattern) { return pattern + "," + MakeEntryCode(pattern); }

// Records whether polling is on and how many times it was started, so tests can tell a restart
// from a timer left running.
class FakeTimer : public PresenceTimer {
  public:
    void Start() override {
        running = true;
        ++starts;
    }
    void Stop() override { running = false; }
    bool running = false;
    int starts = 0;
};

// Keeps the listener calls as strings in call order, and keeps identities apart. Take swaps the
// list out and empties it, so each check sees only the calls made since the previous Take.
class RecordingListener : public PresenceListener {
  public:
    void ShowDeviceLabel(bool active) override {
        events.push_back(active ? "LabelActive" : "LabelUnactive");
    }
    void SetDevicePresent(bool present) override {
        events.push_back(present ? "present" : "absent");
    }
    void DeviceIdentified(const DeviceIdentity& identity, DetectMode) override {
        identities.push_back(identity);
    }
    void ApplyLedOnArrival() override { events.push_back("led"); }
    void ReapplyAfterArrival() override { events.push_back("reapply"); }
    void ForgetEndpointAndCapture() override { events.push_back("forget"); }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    std::vector<std::string> events;
    std::vector<DeviceIdentity> identities;
};

// The presence logic on a simulated world, with a group that accepts the sound device.
struct PresenceRig {
    // Members are built in declaration order, so the files, world, channels, timer and listener
    // all exist before presence is constructed from them. The group file is written after
    // construction but before any detection reads it.
    PresenceRig()
        : hid(world.hidBus()),
          driver(world.ioControl()),
          presence({files, world.deviceTree(), hid, driver, timer, listener}, kAppDir) {
        files.PutFile(kConfigPath, GroupFile({Entry(kPattern)}));
    }

    void ExpectNoLeaks(const char* name) {
        // The marker is the one handle allowed to stay open, so it is closed first. After that the
        // open handle count, the open list count and the bad close count must all be zero.
        presence.ClosePresenceHandle();
        EXPECT_EQ(world.OpenHandleCount(), 0u) << name;
        EXPECT_EQ(world.OpenListCount(), 0u) << name;
        EXPECT_EQ(world.BadCloseCount(), 0u) << name;
    }

    void Deliver() {
        // Notices go to the presence in the order the world raised them.
        for (const DeviceChange& change : world.TakeNotices()) presence.OnDeviceChange(change);
    }

    // Open handles besides the presence marker.
    std::size_t OtherHandles() const {
        // Subtracts one when the marker is open, so any other handle left open shows up as a
        // non-zero count.
        return world.OpenHandleCount() - (presence.presenceHandle() ? 1 : 0);
    }

    SimFileSystem files;
    SimDeviceWorld world;
    HidChannel hid;
    DriverChannel driver;
    FakeTimer timer;
    RecordingListener listener;
    DevicePresence presence;
};

class PresenceTest : public ::testing::Test, public PresenceRig {
  protected:
    // Runs the leak check after every fixture test, whatever the test did.
    void TearDown() override { ExpectNoLeaks("after the test"); }
};

using Events = std::vector<std::string>;

// The state a transition must reach. It combines whether the device counts as present, whether the
// marker handle is open and whether the poll timer runs.
struct State {
    bool present;
    bool handleOpen;
    bool timerRunning;
};

struct TransitionRow {
    const char* name;
    // Brings the world and the presence into the row's "from" state.
    std::function<void(PresenceRig&)> from;
    std::function<void(PresenceRig&)> event;
    // State expected after the event.
    State to;
    // Listener calls expected from the event alone, in order. The calls made while setting up are
    // dropped before the event runs.
    Events events;
};

// The device, added present; in "absent" rows it is added unplugged.
void StartPresent(PresenceRig& t) {
    // This device gets index 0, which the rows below plug and unplug.
    t.world.AddSoundDevice();
    t.presence.DetectDevice(DetectMode::kStartUp);
}
void StartAbsent(PresenceRig& t) {
    // The unplug's notice is thrown away, so the start-up detection alone decides the state.
    t.world.Unplug(t.world.AddSoundDevice());
    t.world.TakeNotices();
    t.presence.DetectDevice(DetectMode::kStartUp);
}
void StartRemoved(PresenceRig& t) {
    // Removed means confirmed once and then pulled, with the removal delivered. Unlike a start
    // that found nothing, this state leaves the timer stopped.
    StartPresent(t);
    t.world.Unplug(0);
    t.Deliver();
}

TEST(PresenceTransitions, EveryRowOfTheTransitionTable) {
    // A later arrival adds the LED and re-apply calls that a start-up confirmation does not make.
    const Events arrived = {"LabelActive", "present", "led", "reapply"};
    const std::vector<TransitionRow> rows = {
        {"start: detection confirms",
         [](PresenceRig&) {},
         [](PresenceRig& t) { StartPresent(t); },
         {true, true, false},
         {"LabelActive", "present"}},
        {"start: nothing confirmed",
         [](PresenceRig&) {},
         [](PresenceRig& t) { StartAbsent(t); },
         {false, false, true},
         {"LabelUnactive", "absent"}},
        {"absent: a tick confirms",
         StartAbsent,
         [](PresenceRig& t) {
             // The arrival notice is thrown away, so only the poll tick can confirm the device.
             t.world.Plug(0);
             t.world.TakeNotices();
             t.presence.OnPollTimer();
         },
         {true, true, false},
         arrived},
        {"absent: an HID arrival confirms",
         StartAbsent,
         [](PresenceRig& t) {
             t.world.Plug(0);
             t.Deliver();
         },
         {true, true, false},
         arrived},
        {"absent: a tick finds the audio device, its HID does not open",
         StartAbsent,
         [](PresenceRig& t) {
             // The audio entry is found, but the device's HID cannot be opened. The device stays
             // absent and polling goes on.
             t.world.Hid(0).opens = false;
             t.world.Plug(0);
             t.world.TakeNotices();
             t.presence.OnPollTimer();
         },
         {false, false, true},
         {"LabelUnactive", "absent"}},
        {"present: removal with the current IDs",
         StartPresent,
         [](PresenceRig& t) {
             // A removal that names the device clears presence, closes the marker, calls forget
             // and leaves the timer stopped.
             t.world.Unplug(0);
             t.Deliver();
         },
         {false, false, false},
         {"LabelUnactive", "absent", "forget"}},
        {"present: HID arrival is ignored",
         StartPresent,
         [](PresenceRig& t) {
             // A second HID device is added unplugged and then plugged as index 1. Its arrival
             // must not disturb a device already present.
             t.world.Unplug(t.world.AddHidDevice());
             t.world.Plug(1);
             t.Deliver();
         },
         {true, true, false},
         {}},
        {"removed: HID arrival confirms",
         StartRemoved,
         [](PresenceRig& t) {
             t.world.Plug(0);
             t.Deliver();
         },
         {true, true, false},
         arrived},
        {"removed: arrival finds the audio device, its HID does not open",
         StartRemoved,
         [](PresenceRig& t) {
             t.world.Hid(0).opens = false;
             t.world.Plug(0);
             t.Deliver();
         },
         {false, false, true},
         {"LabelUnactive", "absent"}},
        {"removed: arrival before the audio interface finds nothing",
         StartRemoved,
         [](PresenceRig& t) {
             // Only the HID comes back. A search that finds no audio entry changes nothing and
             // does not start polling.
             t.world.PlugHidOnly(0);
             t.Deliver();
         },
         {false, false, false},
         {}},
    };
    for (const TransitionRow& row : rows) {
        // Each row gets its own rig, so no row sees state left by another.
        PresenceRig t;
        row.from(t);
        // Drops the calls made while reaching the "from" state.
        t.listener.Take();
        row.event(t);
        EXPECT_EQ(t.presence.devicePresent(), row.to.present) << row.name;
        EXPECT_EQ(static_cast<bool>(t.presence.presenceHandle()), row.to.handleOpen) << row.name;
        EXPECT_EQ(t.timer.running, row.to.timerRunning) << row.name;
        EXPECT_EQ(t.listener.Take(), row.events) << row.name;
        // Apart from the marker, no handle may stay open after any transition.
        EXPECT_EQ(t.OtherHandles(), 0u) << row.name;
        t.ExpectNoLeaks(row.name);
    }
}

TEST_F(PresenceTest, ConfirmationSetsTheIdsAndTheDriverPath) {
    world.AddHidDevice();
    // An HID-only device sits ahead of the sound device, and the sound device has product ID 1620.
    world.AddSoundDevice({.productId = 0x1620});
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_TRUE(presence.devicePresent());
    EXPECT_EQ(presence.vendorId(), 0x0C76);
    EXPECT_EQ(presence.productId(), 0x1620);
    // The driver path is built from both IDs in four upper-case hex digits. Vendor 0C76 and
    // product 1620 give "&0C76&1620".
    EXPECT_EQ(driver.devicePath(), u"\\\\.\\Class#TonedeckExtension&0C76&1620");
}

TEST_F(PresenceTest, EachConfirmationNamesItsDeviceAndTheNameOutlivesTheRemoval) {
    // The default device has product 161B and instance 7&1A2B3C4D&0&0000. An instance of
    // "5E6F7A8B" becomes "7&5E6F7A8B&0&0000", as b shows.
    const DeviceIdentity a{0x0C76, 0x161B, u"7&1A2B3C4D&0&0000"};
    const DeviceIdentity b{0x0C76, 0x1620, u"7&5E6F7A8B&0&0000"};
    world.AddSoundDevice();
    world.Unplug(world.AddSoundDevice({.productId = 0x1620, .instance = u"5E6F7A8B"}));
    world.TakeNotices();
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_EQ(presence.identity(), a);
    world.Unplug(0);
    Deliver();
    EXPECT_EQ(presence.identity(), a) << "the device that was there last";
    world.Plug(1);
    Deliver();
    EXPECT_EQ(presence.identity(), b);
    // There is one identity per confirmation. The removal in between adds none.
    EXPECT_EQ(listener.identities, (std::vector<DeviceIdentity>{a, b}));
}

// What Wine keeps of a pulled device: its audio entry, listed as present, with nothing behind it.
int AddStaleAudioEntry(SimDeviceWorld& world, uint16_t productId) {
    // The stale node has an audio interface class and is listed as present, but no HID is added
    // behind it. Its hardware IDs are built from the product ID in four hex digits, for example
    // PID_161B.
    SimDeviceNode stale;
    const std::u16string ids = u"VID_0C76&PID_" + HexText(productId, 4);
    stale.instanceId = u"USB\\" + ids + u"&MI_00\\7&1A2B3C4D&0&0000";
    stale.hardwareIds = {u"USB\\" + ids + u"&REV_0100&MI_00", u"USB\\" + ids + u"&MI_00"};
    stale.interfaceClasses = {kKsCategoryAudio};
    stale.interfacePath = u"\\\\?\\usb#" + ids + u"&mi_00#7&1a2b3c4d&0&0000#stale";
    stale.present = true;
    return world.AddDeviceNode(stale);
}

// 161B pulled, its audio entry still listed, 1620 plugged in: the panel takes 1620 instead of
// stopping at the stale 161B entry, at an arrival and at a start alike.
TEST_F(PresenceTest, AStaleAudioEntryOfARemovedDeviceIsPassedBy) {
    const DeviceIdentity b{0x0C76, 0x1620, u"7&5E6F7A8B&0&0000"};
    AddStaleAudioEntry(world, 0x161B);
    const int plugged = world.AddSoundDevice({.productId = 0x1620, .instance = u"5E6F7A8B"});
    world.Unplug(plugged);
    world.TakeNotices();
    // At start only the stale entry and an unplugged device exist, so nothing is confirmed and
    // polling starts.
    presence.DetectDevice(DetectMode::kStartUp);
    ASSERT_FALSE(presence.devicePresent());
    EXPECT_TRUE(timer.running);

    // Plugging the 1620 device and delivering its arrival must confirm it even though the stale
    // entry is listed first. It also sets the driver path and stops polling.
    world.Plug(plugged);
    Deliver();
    EXPECT_TRUE(presence.devicePresent()) << "the present device behind the stale entry";
    EXPECT_EQ(presence.identity(), b);
    EXPECT_EQ(driver.devicePath(), u"\\\\.\\Class#TonedeckExtension&0C76&1620");
    EXPECT_FALSE(timer.running);

    // The start finds the stale entry first as well.
    presence.ClosePresenceHandle();
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_TRUE(presence.devicePresent());
    EXPECT_EQ(presence.identity(), b);
    // The stale entry may be probed, but every handle opened for it must be closed again.
    EXPECT_EQ(world.OpenHandleCount(), 1u) << "only the marker stays open";
}

TEST_F(PresenceTest, ASecondDeviceOfTheSameModelLeavingLeavesThisOnePresent) {
    world.AddSoundDevice();
    // The twin is the same model with a different instance.
    const int twin = world.AddSoundDevice({.instance = u"5E6F7A8B"});
    presence.DetectDevice(DetectMode::kStartUp);
    // The first device found at start is the one at index 0.
    ASSERT_EQ(presence.identity()->instance, u"7&1A2B3C4D&0&0000");
    // The twin leaving keeps this device present with its marker open. Only the removal of index 0
    // clears it.
    world.Unplug(twin);
    Deliver();
    EXPECT_TRUE(presence.devicePresent());
    EXPECT_TRUE(presence.presenceHandle());
    world.Unplug(0);
    Deliver();
    EXPECT_FALSE(presence.devicePresent());
}

TEST_F(PresenceTest, TheRemovedStateWaitsForTheNextArrivalAfterAnEarlyOne) {
    // After an early HID-only arrival the presence stays absent and does not start polling. The
    // audio plug is also ignored, and only a full unplug and replug makes an HID arrival that
    // confirms.
    StartRemoved(*this);
    world.PlugHidOnly(0);
    Deliver();
    EXPECT_FALSE(presence.devicePresent());
    world.Plug(0);  // the audio interface follows; its arrival is not an HID one
    Deliver();
    EXPECT_FALSE(presence.devicePresent());
    EXPECT_FALSE(timer.running);
    world.Unplug(0);
    world.Plug(0);
    Deliver();
    EXPECT_TRUE(presence.devicePresent());
}

TEST_F(PresenceTest, HardwareIdsOfAnyOtherLengthNeverMatch) {
    // These patterns are one character shorter and one longer than kPattern, and each device's
    // hardware ID matches one of them.
    const std::string shortPattern = "USB\\VID_0C76&PID_16XX&REV_0100&MI_0";
    const std::string longPattern = "USB\\VID_0C76&PID_16XX&REV_0100&MI_000";
    files.PutFile(kConfigPath, GroupFile({Entry(shortPattern), Entry(longPattern)}));
    world.AddSoundDevice({.audioHardwareId = u"USB\\VID_0C76&PID_161B&REV_0100&MI_0"});
    world.AddSoundDevice(
        {.audioHardwareId = u"USB\\VID_0C76&PID_161B&REV_0100&MI_000", .instance = u"2"});
    CDeviceIdMgr group(files);
    ASSERT_EQ(group.LoadGroup(kConfigPath, kUsbGroupSection), kGroupLoaded);
    // The group alone accepts the short ID.
    ASSERT_TRUE(group.Matches(u"USB\\VID_0C76&PID_161B&REV_0100&MI_0")) << "the group would";
    // FindAudioDevice still rejects both IDs, and so does the detection. Matching here takes more
    // than the group's answer.
    const AudioDeviceSearch search = FindAudioDevice(world.deviceTree(), group);
    EXPECT_FALSE(search.found);
    EXPECT_TRUE(search.hardwareIds.empty());
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_FALSE(presence.devicePresent());
}

TEST_F(PresenceTest, RemovalsThatDoNotNameTheDeviceChangeNothing) {
    StartPresent(*this);
    listener.Take();
    // The base record is a complete HID interface removal with an empty path. Each case changes
    // one field and names this device's IDs, or another device's, in its path.
    const DeviceChange base{kDbtDeviceRemoveComplete, true, kDbtDevTypDeviceInterface,
                            kGuidDevInterfaceHid, u""};
    struct Case {
        const char* name;
        DeviceChange change;
    };
    auto with = [&](auto edit) {
        DeviceChange change = base;
        edit(change);
        return change;
    };
    const std::string guid = "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    const Case cases[] = {
        {"other product",
         with([](DeviceChange& c) { c.path = u"\\\\?\\HID#VID_0C76&PID_1620&MI_02#7&1"; })},
        {"other vendor",
         with([](DeviceChange& c) { c.path = u"\\\\?\\HID#VID_0C77&PID_161B&MI_02#7&1"; })},
        {"not an HID interface", with([](DeviceChange& c) {
             c.interfaceClass = kKsCategoryAudio;
             c.path = u"\\\\?\\HID#VID_0C76&PID_161B&MI_02#7&1";
         })},
        {"not an interface record", with([](DeviceChange& c) {
             // A device type other than the interface type.
             c.deviceType = 2;
             c.path = u"\\\\?\\HID#VID_0C76&PID_161B&MI_02#7&1";
         })},
        {"no record", DeviceChange{kDbtDeviceRemoveComplete, false, 0, {}, u""}},
        {"another event", with([](DeviceChange& c) {
             // The same removal record under an event code other than remove-complete.
             c.event = 0x8003;
             c.path = u"\\\\?\\HID#VID_0C76&PID_161B&MI_02#7&1";
         })},
    };
    for (const Case& c : cases) {
        // Cases run one after another on the same presence, so each one must leave it present,
        // with the marker open and no listener calls.
        presence.OnDeviceChange(c.change);
        EXPECT_TRUE(presence.devicePresent()) << c.name;
        EXPECT_TRUE(presence.presenceHandle()) << c.name;
        EXPECT_TRUE(listener.Take().empty()) << c.name;
    }
}

// Windows writes an interface path in lower case or in upper case; either names the device.
TEST_F(PresenceTest, RemovalNamesTheDeviceInAnyCase) {
    // Three spellings of the same HID interface path in different letter cases. Each loop detects
    // the device again first, because the previous removal cleared it.
    const std::u16string paths[] = {
        u"\\\\?\\hid#vid_0c76&pid_161b&mi_02#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-"
        u"001111000030}",
        u"\\\\?\\Hid#Vid_0c76&Pid_161b&Mi_02#7&1",
        u"\\\\?\\HID#VID_0C76&PID_161B&MI_02#7&1",
    };
    world.AddSoundDevice();
    for (const std::u16string& path : paths) {
        presence.DetectDevice(DetectMode::kStartUp);
        ASSERT_TRUE(presence.devicePresent());
        presence.OnDeviceChange({kDbtDeviceRemoveComplete, true, kDbtDevTypDeviceInterface,
                                 kGuidDevInterfaceHid, path});
        EXPECT_FALSE(presence.devicePresent()) << U16ToUtf8(path);
        EXPECT_FALSE(presence.presenceHandle()) << U16ToUtf8(path);
    }
}

TEST_F(PresenceTest, GroupsThatAuthenticateNothingNeverConfirm) {
    world.AddSoundDevice();
    // This is a valid code, but for a pattern that differs from kPattern in its last character.
    const std::string other = MakeEntryCode("USB\\VID_0C76&PID_16XX&REV_0100&MI_01");
    const std::vector<std::pair<const char*, std::string>> files_ = {
        {"empty section", "[USB_VID_PID]\r\n"},
        {"no section", "[HID_VID_PID]\r\n" + Entry(kPattern).insert(0, "ID1=") + "\r\n"},
        {"code of another pattern", GroupFile({kPattern + "," + other})},
        {"code not Base64", GroupFile({kPattern + ",@@@@"})},
        {"empty code", GroupFile({kPattern + ","})},
    };
    // Each broken group leaves the device unconfirmed and polling running. Every file replaces the
    // previous one before the detection.
    for (const auto& [name, text] : files_) {
        files.PutFile(kConfigPath, text);
        presence.DetectDevice(DetectMode::kStartUp);
        EXPECT_FALSE(presence.devicePresent()) << name;
        EXPECT_TRUE(timer.running) << name;
    }
    files.RemoveFile(kConfigPath);
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_FALSE(presence.devicePresent()) << "no file";
    // The same world with an authentic group confirms, so the failures above come from the group
    // alone.
    files.PutFile(kConfigPath, GroupFile({Entry(kPattern)}));
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_TRUE(presence.devicePresent()) << "the same world with an authentic group";
}

TEST_F(PresenceTest, AListThatCannotBeMadeConfirmsNothingEvenForZeroIds) {
    world.AddHidDevice({.vendorId = 0, .productId = 0});
    world.AddSoundDevice();
    // Device lists cannot be made, and there is also an HID device whose vendor and product IDs
    // are both 0.
    world.FailDeviceLists(true);
    const CDeviceIdMgr empty(files);
    // With no list, the search still reports found but gives no hardware IDs.
    const AudioDeviceSearch search = FindAudioDevice(world.deviceTree(), empty);
    EXPECT_TRUE(search.found);
    EXPECT_TRUE(search.hardwareIds.empty());
    presence.DetectDevice(DetectMode::kStartUp);
    EXPECT_FALSE(presence.devicePresent());
    // OpenedHandleTotal counts every handle ever opened. Zero means not even the 0/0 HID was
    // tried.
    EXPECT_EQ(world.OpenedHandleTotal(), 0u) << "nothing to confirm, nothing opened";
    EXPECT_TRUE(timer.running);
}

TEST_F(PresenceTest, UnreadableHardwareIdsAreSkipped) {
    // For each way reading a hardware ID can fail, the broken 1610 device is skipped and the 1620
    // device behind it is found. The list must be closed afterwards.
    for (HardwareIdFault fault :
         {HardwareIdFault::kMissing, HardwareIdFault::kZeroSize, HardwareIdFault::kReadFails}) {
        SimDeviceWorld caseWorld;
        const int broken = caseWorld.AddSoundDevice({.productId = 0x1610});
        caseWorld.AudioNode(broken).hardwareIdFault = fault;
        caseWorld.AddSoundDevice({.productId = 0x1620, .instance = u"2"});
        CDeviceIdMgr group(files);
        group.LoadGroup(kConfigPath, kUsbGroupSection);
        const AudioDeviceSearch search = FindAudioDevice(caseWorld.deviceTree(), group);
        EXPECT_TRUE(search.found);
        EXPECT_EQ(search.hardwareIds,
                  std::vector<std::u16string>{u"USB\\VID_0C76&PID_1620&REV_0100&MI_00"});
        EXPECT_EQ(caseWorld.OpenListCount(), 0u);
    }
}

TEST_F(PresenceTest, ReadHardwareIdTakesTheFirstStringOfTheList) {
    const int device = world.AddSoundDevice();
    // The audio node gets a list of two hardware IDs.
    world.AudioNode(device).hardwareIds = {u"FIRST", u"SECOND"};
    DeviceTree& tree = world.deviceTree();
    const DeviceList list = tree.OpenPresentInterfaceList(kKsCategoryAudio);
    ASSERT_TRUE(list);
    // Only the first string of the list is returned. An index past the last entry gives nullopt
    // rather than an error.
    EXPECT_EQ(ReadHardwareId(tree, list, 0), std::optional<std::u16string>(u"FIRST"));
    EXPECT_EQ(ReadHardwareId(tree, list, 1), std::nullopt) << "past the end";
    // The list was opened by the test, so the test closes it. The fixture's teardown would count
    // it otherwise.
    tree.CloseList(list);
}

TEST_F(PresenceTest, AReconnectionThatFindsNothingChangesNothing) {
    StartRemoved(*this);
    listener.Take();
    const int starts = timer.starts;
    // In the removed state a tick that finds nothing makes no listener call and does not restart
    // the timer. The last confirmed IDs are kept.
    presence.OnPollTimer();
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_EQ(timer.starts, starts);
    EXPECT_EQ(presence.vendorId(), 0x0C76) << "the IDs stay";
    EXPECT_EQ(presence.productId(), 0x161B);
    StartAbsent(*this);  // a start-up detection that finds nothing clears them
    EXPECT_EQ(presence.vendorId(), 0);
    EXPECT_EQ(presence.productId(), 0);
}

TEST_F(PresenceTest, ADetectionWhilePresentReplacesTheMarker) {
    StartPresent(*this);
    const DeviceHandle first = presence.presenceHandle();
    // A detection while present opens a new marker and closes the old one, so exactly one handle
    // stays open.
    presence.OnPollTimer();
    EXPECT_TRUE(presence.presenceHandle());
    EXPECT_NE(presence.presenceHandle(), first);
    EXPECT_EQ(world.OpenHandleCount(), 1u);
}

// The IDs as Windows writes them in hardware IDs and device paths: "VID_" and "PID_" in any case,
// each with exactly four hexadecimal digits; an ID written another way reads as 0.
TEST(PresenceParseVidPid, ReadsFourHexDigitsAfterEachMarkerInAnyCase) {
    // Each row gives the text and the vendor and product IDs expected from it.
    struct Case {
        std::u16string text;
        VidPid ids;
    };
    // Some rows fix the edges. Only the first PID marker counts, so "Pid_0001&PID_0002" gives
    // 0001. Five hex digits, fewer than four, or a non-hex "G" all read as 0. A missing marker
    // gives 0 for that ID alone.
    const Case cases[] = {
        {u"USB\\VID_0C76&PID_161B&REV_0100&MI_00", {0x0C76, 0x161B}},
        {u"\\\\?\\HID#Vid_0c76&Pid_161b&Mi_02#7", {0x0C76, 0x161B}},
        {u"\\\\?\\hid#vid_0c76&pid_161b&mi_02#7", {0x0C76, 0x161B}},
        {u"USB\\VID_0C76", {0x0C76, 0}},
        {u"USB\\PID_161B", {0, 0x161B}},
        {u"VID_0C7G&PID_1", {0, 0}},
        {u"VID_&PID_", {0, 0}},
        {u"VID_12345&PID_ABCDE", {0, 0}},
        {u"VID_0C76&Pid_0001&PID_0002", {0x0C76, 0x0001}},
        {u"", {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseVidPid(c.text), c.ids) << U16ToUtf8(c.text);
    }
}

}  // namespace
}  // namespace tonedeck
