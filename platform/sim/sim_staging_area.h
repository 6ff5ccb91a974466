#pragma once
// Staging folders on the simulated file system: the random numbers are scripted, and every
// folder made admin-only is remembered, so a test can ask who could write where.

#include <deque>
#include <set>

#include "platform/sim/sim_file_system.h"
#include "ports/staging_area.h"

namespace tonedeck {

class SimStagingArea : public StagingArea {
  public:
    explicit SimStagingArea(SimFileSystem& files) : files_(files) {}

    std::u16string WindowsFolder() override { return windowsFolder; }
    // The scripted draws in turn, then a counter's bytes; nullopt once `randomFails` is set.
    std::optional<std::vector<uint8_t>> RandomBytes(std::size_t count) override;
    bool CreateAdminOnlyFolder(const std::u16string& path) override;
    bool MoveProgram(const std::u16string& from, const std::u16string& to) override;

    // Whether a user without administrator rights could change `path`: anywhere but in a folder
    // made admin-only here (letter case aside).
    bool UserCanWrite(const std::u16string& path) const;

    std::u16string windowsFolder = u"C:\\Windows";
    std::deque<std::vector<uint8_t>> draws;
    bool randomFails = false;
    std::set<std::u16string> adminOnly;  // upper case

  private:
    SimFileSystem& files_;
    uint8_t counter_ = 0;
};

}  // namespace tonedeck
