#pragma once
// The device the settings are sent to: its IDs, and the handle that marks it present. The
// panel's presence detection is one; a command line that picked its device node is another.

#include <cstdint>

#include "ports/device_handle.h"

namespace tonedeck {

class ConfirmedDevice {
  public:
    virtual uint16_t vendorId() const = 0;
    virtual uint16_t productId() const = 0;
    // Valid while the device is held present.
    virtual DeviceHandle presenceHandle() const = 0;
    virtual void ClosePresenceHandle() = 0;

  protected:
    ~ConfirmedDevice() = default;
};

}  // namespace tonedeck
