#pragma once
// Linux has no audio filter driver of ours: every driver path is absent, so the requests the
// settings logic makes for room effects and virtual 7.1 go nowhere, as on a Windows machine
// whose driver is not installed.

#include "ports/io_control.h"

namespace tonedeck {

class NoFilterDriver : public IoControl {
  public:
    DeviceHandle Open(const std::u16string&) override { return {}; }
    void Close(DeviceHandle) override {}
    bool Control(DeviceHandle, uint32_t, std::span<const uint8_t>, std::span<uint8_t>,
                 uint32_t&) override {
        return false;
    }
};

}  // namespace tonedeck
