#pragma once
// The system's HID device nodes as a command line finds them (Linux: hidraw through udev), with
// what the system says of each, and the changes a long-running command waits for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ports/hid_bus.h"

namespace tonedeck {

struct DeviceNode {
    std::u16string node;  // the path a program opens ("/dev/hidraw3")
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t release = 0;   // the USB device's release number (0x0100 for 1.00); 0 when unknown
    std::u16string serial;  // empty when the device has none
    std::u16string place;   // where it is plugged in ("1-1.4:1.3"), for a device without serial
    std::u16string name;    // the maker's product text, when the system has it
};

struct NodeChange {
    enum class Kind { Added, Removed };
    Kind kind = Kind::Added;
    std::u16string node;
};

// Why a call on a node failed, as the system says it.
struct NodeFailure {
    std::u16string node;
    std::u16string call;  // "open", "write", "HIDIOCGINPUT", ...
    int code = 0;         // the system's error number
    std::u16string reason;
};

class DeviceNodes {
  public:
    virtual ~DeviceNodes() = default;
    // nullopt when the system cannot list them.
    virtual std::optional<std::vector<DeviceNode>> List() = 0;
    // Starts listening for nodes that come and go; false (with `failure`) when it cannot.
    virtual bool StartWatching(NodeFailure& failure) = 0;
    // The next change, waiting at most `timeoutMs`; nullopt when none came.
    virtual std::optional<NodeChange> NextChange(int timeoutMs) = 0;
};

// The HID port over such nodes, which can be held to one node and tells why a call failed.
class NodeBus : public HidBus {
  public:
    // Only this node is listed from now on; empty lists them all again.
    virtual void ListOnly(std::u16string node) = 0;
    // Every failure since the start, oldest first.
    virtual const std::vector<NodeFailure>& failures() const = 0;
};

}  // namespace tonedeck
