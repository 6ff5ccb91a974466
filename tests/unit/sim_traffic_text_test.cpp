/*
 * Checks the text lines that firmware log entries and filter driver requests turn into, each
 * ending in a newline. HID output reports start with "HID>" and input reports with "HID<",
 * followed by the bytes in two-digit hex. A driver line gives DRV, the request code, the input
 * bytes and, after the arrow, the bytes returned or "failed".
 */
#include "platform/sim/sim_traffic_text.h"

#include <gtest/gtest.h>

namespace tonedeck {
namespace {

// The lines two programs' runs are compared by: the firmware's log entries and the driver's
// requests as they come out of a real exchange, not hand-made records.
TEST(SimTrafficText, ReportsAsTheFirmwareLoggedThem) {
    SimSoundFirmware firmware;
    const std::vector<uint8_t> setAddress{0x00, 0x60, 0x00, 0x01, 0x10, 0, 0, 0, 0};
    const std::vector<uint8_t> unknown{0x00, 0x61, 0x00, 0x00, 0x00, 0, 0, 0, 0};
    // An accepted report prints its bytes alone. The rejected one gets "rejected" after its bytes,
    // and the input report that SetFault makes fail prints "failed" with no bytes.
    ASSERT_TRUE(firmware.HandleOutputReport(setAddress));
    ASSERT_FALSE(firmware.HandleOutputReport(unknown));
    std::vector<uint8_t> input(9, 0);
    ASSERT_TRUE(firmware.ProduceInputReport(input));
    firmware.SetFault(SimHidReport::kInput, true);
    ASSERT_FALSE(firmware.ProduceInputReport(input));

    std::string text;
    for (const SimHidLogEntry& entry : firmware.log()) text += HidTrafficLine(entry);
    EXPECT_EQ(text,
              "HID> 00 60 00 01 10 00 00 00 00\n"
              "HID> 00 61 00 00 00 00 00 00 00 rejected\n"
              "HID< 00 00 41 00 00 00 00 00 00\n"
              "HID< failed\n");
}

TEST(SimTrafficText, DriverRequestsWithTheirInputAndTheBytesReturned) {
    SimFilterDriver driver;
    std::vector<uint8_t> status{1, 0, 0, 0, 0, 0, 0, 0};
    uint32_t returned = 0;
    // The status vector supplies the input copy and also serves as the output buffer. The
    // successful request shows 8 bytes returned, and the failing one prints "failed" in place of a
    // count.
    ASSERT_TRUE(driver.Handle(SimFilterDriver::ControlDevicePath(), SimFilterDriver::kQueryStatus,
                              std::vector<uint8_t>(status), status, returned));
    std::vector<uint8_t> effect{0, 0, 0, 0, 9, 0, 0, 0};
    ASSERT_FALSE(driver.Handle(SimFilterDriver::ControlDevicePath(), SimFilterDriver::kRoomEffect,
                               std::vector<uint8_t>(effect), {}, returned));

    ASSERT_EQ(driver.requests().size(), 2u);
    EXPECT_EQ(DriverTrafficLine(driver.requests()[0]), "DRV 223190 01 00 00 00 00 00 00 00 -> 8\n");
    EXPECT_EQ(DriverTrafficLine(driver.requests()[1]),
              "DRV 2230F0 00 00 00 00 09 00 00 00 -> failed\n");
}

}  // namespace
}  // namespace tonedeck
