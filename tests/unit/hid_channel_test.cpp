/*
 * Tests the HID report builders and the channel that drives a simulated sound device with them.
 * The builders turn a command into a fixed five-byte report, padded or cut to the device's report
 * length. UnpackGpioInput turns an input report back into ten GPIO lines. HidChannel finds an
 * interface on the simulated bus, opens it, and sends those reports in a set order for register,
 * GPIO and LED operations. Fixture tests share one SimDeviceWorld whose handle counters TearDown
 * checks, while table tests build a fresh world for each case so that injected faults or lengths
 * cannot carry over.
 */
#include "panel/device/hid_channel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/text.h"
#include "panel/device/hid_path.h"
#include "platform/sim/sim_device_world.h"

namespace tonedeck {
namespace {

using Bytes = std::vector<uint8_t>;

// One builder call and the exact bytes it must yield; name labels the row in failure output.
struct ReportCase {
    const char* name;
    std::function<Bytes()> build;
    Bytes expected;
};

// Reading of the table: byte 1 is 0x60 for every command and 0x00 for idle. Bytes 2 and 3 carry
// the value low byte first, so 297 = 0x0129 gives 0x29, 0x01 and 0xABCD gives 0xCD, 0xAB. Byte 4
// tells the commands apart: 0x10 set-address, 0x20 write-data, 0x30 GPIO read, 0x3C GPIO write.
TEST(HidReports, BuildsEachReportByteExact) {
    GpioLines lines89{};
    lines89[8] = lines89[9] = 1;
    GpioLines lines07{};
    lines07[0] = lines07[7] = 1;
    // The last three rows pin the length rule: a longer report is zero-padded (8 bytes here), a
    // shorter one keeps only its leading bytes, and length 0 yields an empty vector.
    const std::vector<ReportCase> cases = {
        {"set-address 297",
         [] { return BuildSetAddressReport(297, 5); },
         {0x00, 0x60, 0x29, 0x01, 0x10}},
        {"set-address 394",
         [] { return BuildSetAddressReport(394, 5); },
         {0x00, 0x60, 0x8A, 0x01, 0x10}},
        {"set-address high byte",
         [] { return BuildSetAddressReport(0xABCD, 5); },
         {0x00, 0x60, 0xCD, 0xAB, 0x10}},
        {"write-data 0x34",
         [] { return BuildWriteDataReport(0x34, 5); },
         {0x00, 0x60, 0x34, 0x01, 0x20}},
        {"gpio-read", [] { return BuildGpioReadReport(5); }, {0x00, 0x60, 0x00, 0x00, 0x30}},
        {"gpio-write all low",
         [] { return BuildGpioWriteReport(GpioLines{}, 5); },
         {0x00, 0x60, 0x00, 0xFF, 0x3C}},
        {"gpio-write lines 8 and 9",
         [&] { return BuildGpioWriteReport(lines89, 5); },
         {0x00, 0x60, 0x00, 0xFF, 0x3F}},
        {"gpio-write lines 0 and 7",
         [&] { return BuildGpioWriteReport(lines07, 5); },
         {0x00, 0x60, 0x81, 0xFF, 0x3C}},
        {"idle", [] { return BuildIdleReport(5); }, {0x00, 0x00, 0x00, 0x00, 0x00}},
        {"padded to the report length",
         [] { return BuildWriteDataReport(0xFF, 8); },
         {0x00, 0x60, 0xFF, 0x01, 0x20, 0x00, 0x00, 0x00}},
        {"cut to a short report length",
         [] { return BuildSetAddressReport(297, 3); },
         {0x00, 0x60, 0x29}},
        {"length 0", [] { return BuildGpioReadReport(0); }, {}},
    };
    // The row name is streamed with each comparison, so a failure says which builder call broke.
    for (const ReportCase& c : cases) EXPECT_EQ(c.build(), c.expected) << c.name;
}

TEST(HidReports, UnpacksGpioLinesFromBytesTwoAndThree) {
    EXPECT_EQ(UnpackGpioInput(Bytes{0x00, 0x00, 0x81, 0x02, 0x00}),
              (GpioLines{1, 0, 0, 0, 0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(UnpackGpioInput(Bytes{0x00, 0x00, 0x00, 0xFD, 0x00}),
              (GpioLines{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    // A report too short to hold bytes 2 and 3 unpacks to all lines low rather than failing.
    EXPECT_EQ(UnpackGpioInput(Bytes{0x00, 0x00}), GpioLines{});
}

// Fixture sharing one simulated world, and a channel on its HID bus, across a test body.
class HidChannelTest : public ::testing::Test {
  protected:
    // The channel takes the bus from world, which must already be constructed by then.
    HidChannelTest() : channel(world.hidBus()) {}

    // Runs after each test body: a handle still open, or any close the world counted as bad, fails
    // the test.
    void TearDown() override {
        EXPECT_EQ(world.OpenHandleCount(), 0u) << "a handle was left open";
        EXPECT_EQ(world.BadCloseCount(), 0u);
    }

    // Declared before channel so that it is constructed first; the constructor above passes
    // world.hidBus() to the channel.
    SimDeviceWorld world;
    HidChannel channel;
};

// A register write is two output reports in order: set-address with 297 in bytes 2 and 3, then
// write-data with 0x34 in byte 2.
TEST_F(HidChannelTest, WriteRegisterSendsAddressThenData) {
    world.AddHidDevice();
    const int device = world.AddSoundDevice();
    world.Firmware(device).SetReportLengths(5, 5);
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    ASSERT_TRUE(handle);
    // Zero is the success code of WriteRegister.
    EXPECT_EQ(channel.WriteRegister(handle, 297, 0x34), 0);
    handle.Reset();
    EXPECT_EQ(world.Firmware(device).SentReports(),
              (std::vector<Bytes>{{0x00, 0x60, 0x29, 0x01, 0x10}, {0x00, 0x60, 0x34, 0x01, 0x20}}));
    // The firmware applied the pair, so register 297 now holds the written byte.
    EXPECT_EQ(world.Firmware(device).Register(297), 0x34);
}

// A read is one set-address report (394 = 0x018A gives 0x8A, 0x01) and then one input report whose
// byte 2 is the value. The input report is logged at the device's full input length of 9, not at
// five bytes.
TEST_F(HidChannelTest, ReadRegisterTakesByteTwoOfTheNextInputReport) {
    const int device = world.AddSoundDevice();
    world.Firmware(device).SetReportLengths(5, 9);
    world.Firmware(device).SetRegister(394, 0x5A);
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    uint8_t value = 0;
    EXPECT_EQ(channel.ReadRegister(handle, 394, value), 0);
    handle.Reset();
    EXPECT_EQ(value, 0x5A);
    const auto& log = world.Firmware(device).log();
    // Exactly two entries: a read sends no write-data report.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].bytes, (Bytes{0x00, 0x60, 0x8A, 0x01, 0x10}));
    EXPECT_EQ(log[1].kind, SimHidReport::kInput);
    EXPECT_EQ(log[1].bytes.size(), 9u);
}

// ApplyLed opens and closes its own handle from the IDs, so the test holds no handle here.
TEST_F(HidChannelTest, LedSequencesEndWithTheIdleReport) {
    const int device = world.AddSoundDevice();
    world.Firmware(device).SetReportLengths(5, 5);
    SimSoundFirmware& firmware = world.Firmware(device);

    // LED off writes all ten lines low (byte 2 0x00, byte 4 0x3C) and then sends the idle report.
    EXPECT_EQ(channel.ApplyLed(0x0C76, 0x161B, false), 0);
    EXPECT_EQ(firmware.SentReports(),
              (std::vector<Bytes>{{0x00, 0x60, 0x00, 0xFF, 0x3C}, {0x00, 0x00, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(firmware.gpio(), SimSoundFirmware::Lines{});

    firmware.ClearLog();
    // Lines preset to a known pattern, to show below that LED on leaves them as they were.
    firmware.SetGpio({1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
    // LED on sends a GPIO read request, takes the input report, then sends idle. The input report
    // is logged, but it is not among the sent reports.
    EXPECT_EQ(channel.ApplyLed(0x0C76, 0x161B, true), 0);
    EXPECT_EQ(firmware.LoggedKinds(),
              (std::vector<SimHidReport>{SimHidReport::kGpioRead, SimHidReport::kInput,
                                         SimHidReport::kIdle}));
    EXPECT_EQ(firmware.SentReports(),
              (std::vector<Bytes>{{0x00, 0x60, 0x00, 0x00, 0x30}, {0x00, 0x00, 0x00, 0x00, 0x00}}));
    // LED on only reads the lines back.
    EXPECT_EQ(firmware.gpio(), (SimSoundFirmware::Lines{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(HidChannelTest, GpioRoundTripsAllTenLines) {
    const int device = world.AddSoundDevice();
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    const GpioLines written{1, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    EXPECT_EQ(channel.WriteGpio(handle, written), 0);
    GpioLines read{};
    EXPECT_EQ(channel.ReadGpio(handle, read), 0);
    handle.Reset();
    EXPECT_EQ(read, written);
    EXPECT_EQ(world.Firmware(device).gpio(), written);
}

// Two interfaces whose paths name a different product or vendor come first, then two sound devices
// with the wanted IDs; only the first sound device in listing order gets the write.
TEST_F(HidChannelTest, OpenTakesTheFirstMatchingInterfaceInListingOrder) {
    world.AddHidDevice({.vendorId = 0x0C76, .productId = 0x1610});  // same vendor, other product
    world.AddHidDevice({.vendorId = 0x1234, .productId = 0x161B});  // other vendor, same product
    const int first = world.AddSoundDevice({.instance = u"11111111"});
    const int second = world.AddSoundDevice({.instance = u"22222222"});
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    ASSERT_TRUE(handle);
    EXPECT_EQ(channel.WriteRegister(handle, 256, 0x07), 0);
    handle.Reset();
    EXPECT_EQ(world.Firmware(first).Register(256), 0x07);
    // The second match was never written, and, as the total below shows, never opened either.
    EXPECT_TRUE(world.Firmware(second).log().empty());
    // The interfaces whose paths name other IDs were never opened.
    EXPECT_EQ(world.OpenedHandleTotal(), 1u);
}

// The first world holds a nameless interface that must be opened to read its attributes. Its
// attributes do not match, so it is closed and the sound device is used.
TEST_F(HidChannelTest, OpenAsksInterfacesWhosePathsNameNoIds) {
    // Paths in another bus's form: only opening them tells who they are.
    const std::u16string bluetooth = u"{00001124-0000-1000-8000-00805F9B34FB}_VID&0002046D";
    world.AddHidDevice({.instance = u"AAAAAAAA", .deviceName = bluetooth});  // 046D:C077
    const int sound = world.AddSoundDevice();
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    ASSERT_TRUE(handle);
    EXPECT_EQ(world.OpenedHandleTotal(), 2u) << "the nameless one opened, asked and closed";
    EXPECT_EQ(channel.SendIdleReport(handle), 0);
    handle.Reset();
    // Exactly one report, the idle one, reached the sound device.
    EXPECT_EQ(world.Firmware(sound).log().size(), 1u);

    // A nameless interface listed first whose attributes match still wins: first match kept.
    SimDeviceWorld first;
    first.AddHidDevice({.vendorId = 0x0C76, .productId = 0x161B, .deviceName = bluetooth});
    const int behind = first.AddSoundDevice();
    // A separate channel over the second world, so nothing the fixture's channel found carries
    // over.
    HidChannel firstChannel(first.hidBus());
    handle = firstChannel.OpenHidDevice(0x0C76, 0x161B);
    ASSERT_TRUE(handle);
    // The channel returned the nameless interface because it matched first, and writes through it
    // fail for lack of an output report.
    EXPECT_EQ(firstChannel.WriteRegister(handle, 256, 1), kWriteRegNoOutput)
        << "the handle is the nameless interface's, which has no output report";
    handle.Reset();
    // The sound device listed behind it was never reached.
    EXPECT_TRUE(first.Firmware(behind).log().empty());
    EXPECT_EQ(first.OpenHandleCount(), 0u);
}

// The channel remembers the interface it last opened for a pair of IDs and tries it before listing
// the bus again.
TEST_F(HidChannelTest, TheInterfaceFoundLastIsOpenedWithoutListingUntilForgotten) {
    const int first = world.AddSoundDevice({.instance = u"11111111"});
    const int second = world.AddSoundDevice({.instance = u"22222222"});
    // Opens by the fixed IDs, sends one idle report, and tells which firmware logged it; nullopt
    // when nothing opened.
    auto openedFirmware = [&]() -> std::optional<int> {
        OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
        if (!handle) return std::nullopt;
        world.Firmware(first).ClearLog();
        world.Firmware(second).ClearLog();
        channel.SendIdleReport(handle);
        handle.Reset();
        return world.Firmware(first).log().empty() ? second : first;
    };
    EXPECT_EQ(openedFirmware(), first);
    // With listing broken, only the remembered interface can succeed.
    world.FailHidListing(true);
    EXPECT_EQ(openedFirmware(), first) << "opened where it was found, no listing needed";
    // A request for a different product cannot use the remembered interface, so it lists, and the
    // listing fails.
    EXPECT_FALSE(channel.OpenHidDevice(0x0C76, 0x1620)) << "other IDs list again";
    world.FailHidListing(false);

    // It left: the listing finds the next one. It came back, and the notice that says so makes
    // the listing run again, so the first in enumeration order wins again.
    world.Unplug(first);
    // The remembered interface is gone, so the channel lists again and lands on the second device.
    EXPECT_EQ(openedFirmware(), second);
    world.Plug(first);
    EXPECT_EQ(openedFirmware(), second) << "no notice yet";
    // Drops the remembered interface, so the next open lists from the start and finds the first
    // device again.
    channel.ForgetInterfaces();
    EXPECT_EQ(openedFirmware(), first);
}

// A path and the IDs it should yield; nullopt where the path names no ID or names it badly.
struct PathIdsCase {
    const char16_t* path;
    std::optional<uint16_t> vendorId;
    std::optional<uint16_t> productId;
};

// An ID is read only after vid_ or pid_ in any case, and only when exactly four hex digits follow.
// A bad vendor field does not stop the product field from being read, as the three-digit,
// five-digit and non-hex rows show. The vid& form of the other bus yields nothing.
TEST(HidPath, ReadsFourHexDigitIdsInAnyCase) {
    const std::vector<PathIdsCase> cases = {
        {u"\\\\?\\hid#vid_0c76&pid_161b&mi_02#7&1a2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
         0x0C76, 0x161B},
        {u"\\\\?\\HID#VID_0C76&PID_161B&MI_02#7&1A2B&0&0000#{4d1e55b2}", 0x0C76, 0x161B},
        {u"hid#Vid_046d&pId_C077#x", 0x046D, 0xC077},
        {u"hid#vid_046d#x", 0x046D, std::nullopt},
        {u"hid#pid_c077#x", std::nullopt, 0xC077},
        {u"hid#{00001124-0000-1000-8000-00805f9b34fb}_vid&0002046d_pid&c077#x", std::nullopt,
         std::nullopt},
        {u"hid#vid_46d&pid_c077", std::nullopt, 0xC077},    // three digits
        {u"hid#vid_0046d&pid_c077", std::nullopt, 0xC077},  // five digits
        {u"hid#vid_0c7g&pid_161b", std::nullopt, 0x161B},   // not hexadecimal
        {u"hid#vid_0c7", std::nullopt, std::nullopt},       // cut short
        {u"", std::nullopt, std::nullopt},
    };
    for (const PathIdsCase& c : cases) {
        const PathIds ids = ReadPathIds(c.path);
        EXPECT_EQ(ids.vendorId, c.vendorId) << U16ToUtf8(c.path);
        EXPECT_EQ(ids.productId, c.productId) << U16ToUtf8(c.path);
    }
}

// True only when the path names an ID that differs. A path naming only a matching vendor, or
// naming nothing readable, stays a candidate to open and ask.
TEST(HidPath, OnlyAnotherNamedIdRulesAnInterfaceOut) {
    EXPECT_FALSE(PathNamesOtherDevice(u"hid#vid_0c76&pid_161b&mi_02#x", 0x0C76, 0x161B));
    EXPECT_FALSE(PathNamesOtherDevice(u"HID#VID_0C76&PID_161B", 0x0C76, 0x161B));
    EXPECT_TRUE(PathNamesOtherDevice(u"hid#vid_0c76&pid_1610#x", 0x0C76, 0x161B));
    EXPECT_TRUE(PathNamesOtherDevice(u"hid#vid_1234&pid_161b#x", 0x0C76, 0x161B));
    EXPECT_TRUE(PathNamesOtherDevice(u"hid#vid_1234#x", 0x0C76, 0x161B));
    EXPECT_FALSE(PathNamesOtherDevice(u"hid#vid_0c76#x", 0x0C76, 0x161B));
    EXPECT_FALSE(PathNamesOtherDevice(u"hid#{guid}_vid&00020c76_pid&161b#x", 0x1234, 0x5678));
}

// The first device never opens, and the second opens but fails its attribute query; both are
// passed over and the third is used.
TEST_F(HidChannelTest, OpenSkipsInterfacesThatDoNotOpenOrAnswer) {
    const int locked = world.AddSoundDevice({.instance = u"11111111", .hidOpens = false});
    const int mute = world.AddSoundDevice({.instance = u"22222222"});
    world.Hid(mute).attributesFail = true;
    const int good = world.AddSoundDevice({.instance = u"33333333"});
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    ASSERT_TRUE(handle);
    EXPECT_EQ(channel.SendIdleReport(handle), 0);
    handle.Reset();
    EXPECT_EQ(world.Firmware(good).log().size(), 1u);
    EXPECT_TRUE(world.Firmware(locked).log().empty());
    EXPECT_TRUE(world.Firmware(mute).log().empty());
}

// Three ways to find nothing: no matching device, a match that will not open, and a bus that
// cannot be listed.
TEST_F(HidChannelTest, OpenFindsNothing) {
    world.AddHidDevice();
    EXPECT_FALSE(channel.OpenHidDevice(0x0C76, 0x161B)) << "no such device";
    world.AddSoundDevice({.hidOpens = false});
    EXPECT_FALSE(channel.OpenHidDevice(0x0C76, 0x161B)) << "its interface does not open";
    world.FailHidListing(true);
    // Even with the interface made to open, a failed listing finds nothing, since no earlier open
    // succeeded and no interface is remembered.
    world.Hid(1).opens = true;
    EXPECT_FALSE(channel.OpenHidDevice(0x0C76, 0x161B)) << "no list";
}

// A handle stays tied to the device it opened. Once that device is unplugged, every report on the
// handle fails with the operation's no-output code, and plugging it back in does not revive the
// handle.
TEST_F(HidChannelTest, HandleOfAnUnpluggedDeviceFailsEveryReport) {
    const int device = world.AddSoundDevice();
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    world.Unplug(device);
    EXPECT_EQ(channel.WriteRegister(handle, 256, 0), kWriteRegNoOutput);
    world.Plug(device);
    EXPECT_EQ(channel.SendIdleReport(handle), kIdleNoOutput) << "a replug does not revive it";
    handle.Reset();
}

// One operation of the channel on an open device, its code, and whether its value came back.
struct ResultCase {
    // Labels the row in failure output.
    const char* name;
    // Sets up faults or report lengths on the device index before the channel opens it.
    std::function<void(SimDeviceWorld&, int)> arrange;
    // Performs the operation on the open handle and returns its code.
    std::function<int(HidChannel&, DeviceHandle)> run;
    int expected;
};

// Fixed register and value, so rows differ only in their arrangement.
int WriteReg(HidChannel& c, DeviceHandle h) { return c.WriteRegister(h, 297, 0x34); }
int ReadReg(HidChannel& c, DeviceHandle h) {
    // 0xEE is a sentinel: a failed read that overwrites it turns the result into -1, which matches
    // no expected code.
    uint8_t value = 0xEE;
    const int result = c.ReadRegister(h, 297, value);
    if (result != 0 && value != 0xEE) return -1;  // a failed read must not hand out a value
    return result;
}
int Idle(HidChannel& c, DeviceHandle h) { return c.SendIdleReport(h); }
int WriteGpioOp(HidChannel& c, DeviceHandle h) { return c.WriteGpio(h, GpioLines{}); }
int ReadGpioOp(HidChannel& c, DeviceHandle h) {
    // Nine is no valid line value, so a failed read that writes lines[0] is caught; only lines[0]
    // is checked.
    GpioLines lines{9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const int result = c.ReadGpio(h, lines);
    if (result != 0 && lines[0] != 9) return -1;
    return result;
}

// Arrangement that sets the firmware's output and input report lengths.
auto Lengths(uint16_t output, uint16_t input) {
    return [=](SimDeviceWorld& w, int d) { w.Firmware(d).SetReportLengths(output, input); };
}
// Arrangement that sets a firmware fault on one report kind.
auto Fault(SimHidReport kind) {
    return [=](SimDeviceWorld& w, int d) { w.Firmware(d).SetFault(kind, true); };
}
// Makes the capabilities query fail, which the channel reports with the same code as a zero output
// length.
void CapsFail(SimDeviceWorld& w, int d) { w.Hid(d).capsFail = true; }
void Nothing(SimDeviceWorld&, int) {}

// Codes are numbered for each operation in the order of its steps, so one number means different
// things: 3 is a failed write-data for a write but a missing or short input for a read. A register
// read needs input length 3 to reach byte 2, while GPIO operations need the full 5 bytes of their
// report.
TEST_F(HidChannelTest, EveryResultCodeOfEveryOperation) {
    const std::vector<ResultCase> cases = {
        {"write: ok", Nothing, WriteReg, 0},
        {"write: no capabilities", CapsFail, WriteReg, 1},
        {"write: output length 0", Lengths(0, 9), WriteReg, 1},
        {"write: set-address fails", Fault(SimHidReport::kSetAddress), WriteReg, 2},
        {"write: write-data fails", Fault(SimHidReport::kWriteData), WriteReg, 3},
        {"read: ok", Nothing, ReadReg, 0},
        {"read: no capabilities", CapsFail, ReadReg, 1},
        {"read: output length 0", Lengths(0, 9), ReadReg, 1},
        {"read: set-address fails", Fault(SimHidReport::kSetAddress), ReadReg, 2},
        {"read: input length 0", Lengths(9, 0), ReadReg, 3},
        {"read: input too short for byte 2", Lengths(9, 2), ReadReg, 3},
        {"read: input length 3 is enough", Lengths(9, 3), ReadReg, 0},
        {"read: input report fails", Fault(SimHidReport::kInput), ReadReg, 4},
        {"idle: ok", Nothing, Idle, 0},
        {"idle: output length 0", Lengths(0, 9), Idle, 1},
        {"idle: rejected", Fault(SimHidReport::kIdle), Idle, 2},
        {"gpio write: ok", Nothing, WriteGpioOp, 0},
        {"gpio write: output length 0", Lengths(0, 9), WriteGpioOp, 1},
        {"gpio write: output length 4", Lengths(4, 9), WriteGpioOp, 2},
        {"gpio write: output length 1", Lengths(1, 9), WriteGpioOp, 2},
        {"gpio write: output length 5 is enough", Lengths(5, 9), WriteGpioOp, 0},
        {"gpio write: rejected", Fault(SimHidReport::kGpioWrite), WriteGpioOp, 3},
        {"gpio read: ok", Nothing, ReadGpioOp, 0},
        {"gpio read: output length 0", Lengths(0, 9), ReadGpioOp, 1},
        {"gpio read: output length 4", Lengths(4, 9), ReadGpioOp, 2},
        {"gpio read: request rejected", Fault(SimHidReport::kGpioRead), ReadGpioOp, 3},
        {"gpio read: input length 0", Lengths(9, 0), ReadGpioOp, 4},
        {"gpio read: input length 4", Lengths(9, 4), ReadGpioOp, 5},
        {"gpio read: input length 5 is enough", Lengths(9, 5), ReadGpioOp, 0},
        {"gpio read: input report fails", Fault(SimHidReport::kInput), ReadGpioOp, 6},
    };
    for (const ResultCase& c : cases) {
        // A fresh world and channel per row, so a fault or a remembered interface cannot leak into
        // the next row.
        SimDeviceWorld caseWorld;
        const int device = caseWorld.AddSoundDevice();
        c.arrange(caseWorld, device);
        HidChannel caseChannel(caseWorld.hidBus());
        OwnedHidHandle handle = caseChannel.OpenHidDevice(0x0C76, 0x161B);
        ASSERT_TRUE(handle) << c.name;
        EXPECT_EQ(c.run(caseChannel, handle), c.expected) << c.name;
        handle.Reset();
        EXPECT_EQ(caseWorld.OpenHandleCount(), 0u) << c.name;
    }
}

// Output length 4 cuts the set-address report before byte 4. The firmware rejects it, the write
// stops with kWriteRegAddressFailed, write-data is never sent, and register 297 keeps 0xE4 rather
// than 0x34.
TEST_F(HidChannelTest, ShortOutputReportsNeverReachTheDeviceAsRegisterWrites) {
    const int device = world.AddSoundDevice();
    world.Firmware(device).SetReportLengths(4, 9);
    OwnedHidHandle handle = channel.OpenHidDevice(0x0C76, 0x161B);
    EXPECT_EQ(channel.WriteRegister(handle, 297, 0x34), kWriteRegAddressFailed);
    handle.Reset();
    EXPECT_EQ(world.Firmware(device).SentReports(), (std::vector<Bytes>{{0x00, 0x60, 0x29, 0x01}}));
    EXPECT_EQ(world.Firmware(device).Register(297), 0xE4);
}

// kinds is the exact sequence of report kinds the firmware logged, rejected ones included.
struct LedCase {
    const char* name;
    bool ledOn;
    std::function<void(SimDeviceWorld&, int)> arrange;
    int expected;
    std::vector<SimHidReport> kinds;
};

// A failure at any report ends ApplyLed there, so no later report is sent, and the handle is still
// closed. A short output refuses the GPIO write before anything reaches the device, so its
// sequence is empty.
TEST_F(HidChannelTest, LedFailuresStopTheSequenceAndStillClose) {
    using K = SimHidReport;
    const std::vector<LedCase> cases = {
        {"off: gpio write rejected", false, Fault(K::kGpioWrite), kLedGpioFailed, {K::kGpioWrite}},
        {"off: short output", false, Lengths(4, 9), kLedGpioFailed, {}},
        {"off: idle rejected", false, Fault(K::kIdle), kLedIdleFailed, {K::kGpioWrite, K::kIdle}},
        {"on: gpio read rejected", true, Fault(K::kGpioRead), kLedGpioFailed, {K::kGpioRead}},
        {"on: input fails", true, Fault(K::kInput), kLedGpioFailed, {K::kGpioRead, K::kInput}},
        {"on: idle rejected",
         true,
         Fault(K::kIdle),
         kLedIdleFailed,
         {K::kGpioRead, K::kInput, K::kIdle}},
    };
    for (const LedCase& c : cases) {
        SimDeviceWorld caseWorld;
        const int device = caseWorld.AddSoundDevice();
        c.arrange(caseWorld, device);
        HidChannel caseChannel(caseWorld.hidBus());
        EXPECT_EQ(caseChannel.ApplyLed(0x0C76, 0x161B, c.ledOn), c.expected) << c.name;
        EXPECT_EQ(caseWorld.Firmware(device).LoggedKinds(), c.kinds) << c.name;
        EXPECT_EQ(caseWorld.OpenHandleCount(), 0u) << c.name;
    }
    // The fixture's world has no device at all, so the LED call ends with kLedNoDevice.
    EXPECT_EQ(channel.ApplyLed(0x0C76, 0x161B, true), kLedNoDevice);
}

}  // namespace
}  // namespace tonedeck
