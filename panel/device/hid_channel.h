#pragma once
// Register and GPIO access through the device's HID interface. Every operation returns its own
// small result code, 0 for success.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panel/device/hid_reports.h"
#include "ports/hid_bus.h"

namespace tonedeck {

enum WriteRegisterResult : int {
    kWriteRegNoOutput = 1,
    kWriteRegAddressFailed = 2,
    kWriteRegDataFailed = 3
};
enum ReadRegisterResult : int {
    kReadRegNoOutput = 1,
    kReadRegAddressFailed = 2,
    kReadRegNoInput = 3,  // also an input report too short to carry byte 2
    kReadRegInputFailed = 4,
};
enum IdleResult : int { kIdleNoOutput = 1, kIdleFailed = 2 };
enum WriteGpioResult : int {
    kWriteGpioNoOutput = 1,
    kWriteGpioShortOutput = 2,
    kWriteGpioFailed = 3
};
enum ReadGpioResult : int {
    kReadGpioNoOutput = 1,
    kReadGpioShortOutput = 2,
    kReadGpioRequestFailed = 3,
    kReadGpioNoInput = 4,
    kReadGpioShortInput = 5,
    kReadGpioInputFailed = 6,
};
enum ApplyLedResult : int { kLedNoDevice = 1, kLedGpioFailed = 2, kLedIdleFailed = 3 };

// Why a present HID interface is not taken for the device's.
enum class HidRefusal {
    kNone,              // it is the device's
    kNamesOtherDevice,  // its path names other IDs; not opened
    kDoesNotOpen,
    kNoAttributes,  // opened, but its IDs cannot be read
    kOtherIds,      // opened, and it answers with other IDs
};

struct HidTrial {
    std::u16string path;
    HidRefusal refusal = HidRefusal::kNone;
    std::optional<HidAttributes> attributes;  // when it opened and answered
};

class HidChannel {
  public:
    explicit HidChannel(HidBus& bus) : bus_(bus) {}

    // The first present HID interface, in enumeration order, with both IDs; none otherwise.
    // While the machine's HID interfaces stay as they were, the interface found last is that
    // first one still: it is opened directly, without listing them all again.
    OwnedHidHandle OpenHidDevice(uint16_t vendorId, uint16_t productId);
    // A device interface came or went: the next open lists them again.
    void ForgetInterfaces() { found_.reset(); }
    // The path of the interface the last successful OpenHidDevice opened; empty when none.
    std::u16string FoundPath() const { return found_ ? found_->path : std::u16string(); }
    // Every present HID interface tried as OpenHidDevice tries them, each with its answer; none
    // stays open. nullopt when the interfaces cannot be listed.
    std::optional<std::vector<HidTrial>> TryEveryInterface(uint16_t vendorId, uint16_t productId);

    // 0 on any failure.
    uint16_t GetOutputReportLength(DeviceHandle handle);
    uint16_t GetInputReportLength(DeviceHandle handle);

    int WriteRegister(DeviceHandle handle, uint16_t address, uint8_t value);
    // `value` is set only on success.
    int ReadRegister(DeviceHandle handle, uint16_t address, uint8_t& value);
    int SendIdleReport(DeviceHandle handle);
    int WriteGpio(DeviceHandle handle, const GpioLines& lines);
    // `lines` is set only on success.
    int ReadGpio(DeviceHandle handle, GpioLines& lines);

    // Opens the device, LED off: all GPIO lines low; LED on: one GPIO read whose answer is
    // dropped; then the idle report; closes it.
    int ApplyLed(uint16_t vendorId, uint16_t productId, bool ledOn);

    HidBus& bus() { return bus_; }

  private:
    struct Found {
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        std::u16string path;
    };
    // The interface opened when it answers with both IDs; otherwise none, and `trial` says why.
    OwnedHidHandle OpenIfItIs(HidTrial& trial, uint16_t vendorId, uint16_t productId);

    HidBus& bus_;
    std::optional<Found> found_;
};

}  // namespace tonedeck
