#pragma once
// Version resources through version.dll.

#include "ports/file_versions.h"

namespace tonedeck {

class Win32FileVersions : public FileVersions {
  public:
    std::optional<FileVersion> Of(const std::u16string& path) override;
};

}  // namespace tonedeck
