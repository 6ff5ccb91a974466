#pragma once
// The hidraw nodes as libudev lists them, with the USB device each belongs to, and a udev
// monitor for the nodes that come and go.

#include <memory>

#include "ports/device_nodes.h"

struct udev;
struct udev_monitor;

namespace tonedeck {

class UdevNodes : public DeviceNodes {
  public:
    UdevNodes();
    ~UdevNodes() override;
    UdevNodes(const UdevNodes&) = delete;
    UdevNodes& operator=(const UdevNodes&) = delete;

    std::optional<std::vector<DeviceNode>> List() override;
    bool StartWatching(NodeFailure& failure) override;
    std::optional<NodeChange> NextChange(int timeoutMs) override;

  private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

}  // namespace tonedeck
