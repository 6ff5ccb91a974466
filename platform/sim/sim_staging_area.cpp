/*
 * Implements staging operations on the simulated file system. Random bytes come from scripted
 * draws or a counter. Admin-only folders are remembered in upper case, so UserCanWrite can later
 * judge any path against them.
 */
#include "platform/sim/sim_staging_area.h"

#include "common/text.h"

namespace tonedeck {

std::optional<std::vector<uint8_t>> SimStagingArea::RandomBytes(std::size_t count) {
    if (randomFails) return std::nullopt;
    if (!draws.empty()) {
        // A scripted draw is returned as given, whatever `count` asks for.
        std::vector<uint8_t> drawn = draws.front();
        draws.pop_front();
        return drawn;
    }
    std::vector<uint8_t> bytes(count);
    // The counter carries across calls and wraps: the first call for 3 gives 1, 2, 3, the next
    // starts at 4, and after 255 comes 0.
    for (uint8_t& byte : bytes) byte = ++counter_;
    return bytes;
}

bool SimStagingArea::CreateAdminOnlyFolder(const std::u16string& path) {
    // Fails when anything, folder or file, already exists at the path.
    if (files_.DirectoryExists(path) || files_.FileExists(path)) return false;
    if (!files_.CreateFolder(path)) return false;
    adminOnly.insert(AsciiUpper(path));
    return true;
}

bool SimStagingArea::MoveProgram(const std::u16string& from, const std::u16string& to) {
    if (!files_.FileExists(from) || files_.FileExists(to) || files_.DirectoryExists(to)) {
        return false;
    }
    // Moves by copying and then removing; an existing destination makes it fail.
    files_.PutFile(to, files_.FileBytes(from));
    files_.RemoveFile(from);
    return true;
}

bool SimStagingArea::UserCanWrite(const std::u16string& path) const {
    const std::u16string upper = AsciiUpper(path);
    for (const std::u16string& folder : adminOnly) {
        // Matching on the folder plus a backslash keeps "C:\STAGE" from covering "C:\STAGE2".
        if (upper == folder || upper.starts_with(folder + u"\\")) return false;
    }
    return true;
}

}  // namespace tonedeck
