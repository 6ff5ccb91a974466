#pragma once
// The HID port over Linux hidraw nodes: the nodes udev lists, HIDIOCGRAWINFO for the IDs, the
// report descriptor for the report lengths, write() for output reports and HIDIOCGINPUT (Linux
// 5.11 and later) for input reports. Every failure is logged with its node and errno.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ports/device_nodes.h"

namespace tonedeck {

class HidrawBus : public NodeBus {
  public:
    explicit HidrawBus(DeviceNodes& nodes) : nodes_(nodes) {}
    ~HidrawBus() override;

    void ListOnly(std::u16string node) override { only_ = std::move(node); }

    std::optional<std::vector<std::u16string>> ListInterfacePaths() override;
    DeviceHandle Open(const std::u16string& path) override;
    void Close(DeviceHandle handle) override;
    std::optional<HidAttributes> GetAttributes(DeviceHandle handle) override;
    std::optional<HidCaps> GetCaps(DeviceHandle handle) override;
    bool SetOutputReport(DeviceHandle handle, std::span<const uint8_t> report) override;
    bool GetInputReport(DeviceHandle handle, std::span<uint8_t> report) override;

    const std::vector<NodeFailure>& failures() const override { return failures_; }

  private:
    void Fail(int fd, const char16_t* call, int error);
    void Fail(const std::u16string& node, const char16_t* call, int error);

    DeviceNodes& nodes_;
    std::u16string only_;
    std::map<int, std::u16string> open_;  // fd -> node
    std::vector<NodeFailure> failures_;
};

// The system's text for an errno value.
std::u16string ErrnoText(int error);

}  // namespace tonedeck
