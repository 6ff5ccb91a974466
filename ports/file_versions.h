#pragma once
// The version resource of a file on the disk.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tonedeck {

using FileVersion = std::array<uint16_t, 4>;  // most significant part first

class FileVersions {
  public:
    virtual ~FileVersions() = default;
    // nullopt when the file is missing, unreadable or carries no version resource.
    virtual std::optional<FileVersion> Of(const std::u16string& path) = 0;
};

}  // namespace tonedeck
