/*
 * Each port call is passed on unchanged to an inner implementation held by reference, and its
 * result is returned as is. A watching wrapper derives from one of the two forwarding classes,
 * overrides only the calls it cares about, and reaches the real port through the protected
 * reference. Handles the inner port gives out pass through untouched, so a handle from Open has to
 * go back to Close through this same wrapper or its inner port.
 */
#pragma once
// Ports that pass every call on to another implementation: a wrapper that watches some calls
// (to record or print the device traffic) derives from these and overrides only those.

#include "ports/hid_bus.h"
#include "ports/io_control.h"

namespace tonedeck {

class ForwardingHidBus : public HidBus {
  public:
    explicit ForwardingHidBus(HidBus& inner) : inner_(inner) {}
    std::optional<std::vector<std::u16string>> ListInterfacePaths() override {
        return inner_.ListInterfacePaths();
    }
    DeviceHandle Open(const std::u16string& path) override { return inner_.Open(path); }
    void Close(DeviceHandle handle) override { inner_.Close(handle); }
    std::optional<HidAttributes> GetAttributes(DeviceHandle handle) override {
        return inner_.GetAttributes(handle);
    }
    std::optional<HidCaps> GetCaps(DeviceHandle handle) override { return inner_.GetCaps(handle); }
    bool SetOutputReport(DeviceHandle handle, std::span<const uint8_t> report) override {
        return inner_.SetOutputReport(handle, report);
    }
    bool GetInputReport(DeviceHandle handle, std::span<uint8_t> report) override {
        return inner_.GetInputReport(handle, report);
    }

  protected:
    // Not owned: the inner bus must outlive the wrapper, and an override can call it directly
    // before or after watching the call.
    HidBus& inner_;
};

class ForwardingIoControl : public IoControl {
  public:
    explicit ForwardingIoControl(IoControl& inner) : inner_(inner) {}
    DeviceHandle Open(const std::u16string& path) override { return inner_.Open(path); }
    void Close(DeviceHandle handle) override { inner_.Close(handle); }
    bool Control(DeviceHandle handle, uint32_t code, std::span<const uint8_t> input,
                 std::span<uint8_t> output, uint32_t& bytesReturned) override {
        return inner_.Control(handle, code, input, output, bytesReturned);
    }

  protected:
    IoControl& inner_;
};

}  // namespace tonedeck
