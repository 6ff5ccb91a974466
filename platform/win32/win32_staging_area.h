#pragma once
// Staging folders on the Windows folder's Temp, with an explicit DACL.

#include "ports/staging_area.h"

namespace tonedeck {

class Win32StagingArea : public StagingArea {
  public:
    std::u16string WindowsFolder() override;
    std::optional<std::vector<uint8_t>> RandomBytes(std::size_t count) override;
    bool CreateAdminOnlyFolder(const std::u16string& path) override;
    bool MoveProgram(const std::u16string& from, const std::u16string& to) override;
};

}  // namespace tonedeck
