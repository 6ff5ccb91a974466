#pragma once
// A umockdev testbed with sound devices on hidraw: each node has its udev record (USB device,
// interface, HID device, hidraw node) and an ioctl handler that answers write(), HIDIOCGRAWINFO,
// the report descriptor and HIDIOCGINPUT with the simulated firmware.

#include <umockdev.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/sim_sound_firmware.h"

namespace tonedeck::test {

struct HidrawDevice {
    uint16_t vendorId = 0x0C76;
    uint16_t productId = 0x161B;
    uint16_t release = 0x0100;
    std::string serial;
    int index = 0;                      // hidrawN
    int port = 0;                       // the USB port; a device plugged in again keeps it
    std::string node;                   // "/dev/hidraw0"
    std::string syspath;                // the hidraw node's
    std::vector<std::string> syspaths;  // every record, the USB device first

    std::mutex lock;  // the handler runs on umockdev's thread
    SimSoundFirmware firmware;
    // Counted reports (writes and input reports) before the device is pulled out; -1 never.
    int pullAfter = -1;
    int reports = 0;
    bool gone = false;
    bool oldKernel = false;  // answers HIDIOCGINPUT as a kernel before 5.11 does
    int calls = 0;           // every request the handler saw
    UMockdevIoctlBase* handler = nullptr;
};

class HidrawTestbed {
  public:
    HidrawTestbed();
    ~HidrawTestbed();
    HidrawTestbed(const HidrawTestbed&) = delete;
    HidrawTestbed& operator=(const HidrawTestbed&) = delete;

    // A device on hidraw<index>, plugged in (with a uevent).
    HidrawDevice& Add(int index, uint16_t vendorId = 0x0C76, uint16_t productId = 0x161B,
                      std::string serial = "TD0001", uint16_t release = 0x0100);
    // Gone with its node and records, as the kernel removes them.
    void Unplug(HidrawDevice& device);
    // Back again with the firmware at power-on, on a new node (umockdev keeps a removed node's
    // name taken).
    void Plug(HidrawDevice& device);

    // The testbed's file of the node, to change its permissions.
    std::string NodeFile(const HidrawDevice& device) const;
    std::string RootDir() const;

  private:
    void Insert(HidrawDevice& device);

    UMockdevTestbed* testbed_ = nullptr;
    std::vector<std::unique_ptr<HidrawDevice>> devices_;
};

// The report descriptor of an interface with one vendor input and one output report of
// `length` - 1 bytes and no report ID.
std::vector<uint8_t> VendorReportDescriptor(uint16_t length);

}  // namespace tonedeck::test
