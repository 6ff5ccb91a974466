#pragma once
// Device traffic of the simulation as readable lines: every HID report and driver request passes
// through these port wrappers on its way to the simulated device and driver.

#include <ostream>
#include <span>
#include <string>

#include "ports/forwarding_ports.h"

namespace tonedeck::tool {

// "00 60 29 01 10"
std::string HexBytes(std::span<const uint8_t> bytes);
// What a vendor output report means: "set-address 297", "write-data 0x34", "idle", ...
std::string DescribeReport(std::span<const uint8_t> report);
// The request's name by its I/O control code.
std::string DescribeRequest(uint32_t code);

class PrintingHidBus : public ForwardingHidBus {
  public:
    PrintingHidBus(HidBus& inner, std::ostream& out) : ForwardingHidBus(inner), out_(out) {}
    bool SetOutputReport(DeviceHandle handle, std::span<const uint8_t> report) override;
    bool GetInputReport(DeviceHandle handle, std::span<uint8_t> report) override;

  private:
    std::ostream& out_;
};

class PrintingIoControl : public ForwardingIoControl {
  public:
    PrintingIoControl(IoControl& inner, std::ostream& out)
        : ForwardingIoControl(inner), out_(out) {}
    DeviceHandle Open(const std::u16string& path) override;
    bool Control(DeviceHandle handle, uint32_t code, std::span<const uint8_t> input,
                 std::span<uint8_t> output, uint32_t& bytesReturned) override;

  private:
    std::ostream& out_;
};

}  // namespace tonedeck::tool
