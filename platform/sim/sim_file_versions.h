#pragma once
// Version resources of simulated files, by their exact path.

#include <map>

#include "ports/file_versions.h"

namespace tonedeck {

class SimFileVersions : public FileVersions {
  public:
    std::optional<FileVersion> Of(const std::u16string& path) override {
        const auto found = versions.find(path);
        if (found == versions.end()) return std::nullopt;
        return found->second;
    }

    std::map<std::u16string, FileVersion> versions;
};

}  // namespace tonedeck
