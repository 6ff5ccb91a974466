/*
 * Deletes simulated files unless a running program or a HoldOpen entry blocks them. Folder removal
 * and reboot-time removal defer to the file system and to the atReboot list.
 */
#include "platform/sim/sim_file_removal.h"

#include "common/text.h"

namespace tonedeck {

bool SimFileRemoval::RemoveFile(const std::u16string& path) {
    if (!files_.FileExists(path)) return false;
    if (processes_ && processes_->IsRunning(path)) return false;
    // The running check comes first, so it does not use up a held count. Example: HoldOpen(p, 2)
    // fails two calls (2 to 1, then 1 to 0), and the third succeeds. A count of -1 is never
    // decremented, so it fails every time.
    if (const auto held = held_.find(AsciiUpper(path)); held != held_.end() && held->second != 0) {
        if (held->second > 0) --held->second;
        return false;
    }
    files_.RemoveFile(path);
    return true;
}

bool SimFileRemoval::RemoveFolder(const std::u16string& path) {
    return files_.RemoveEmptyFolder(path);
}

bool SimFileRemoval::RemoveAtReboot(const std::u16string& path) {
    if (!files_.FileExists(path) && !files_.DirectoryExists(path)) return false;
    atReboot.push_back(path);
    return true;
}

void SimFileRemoval::HoldOpen(const std::u16string& path, int attempts) {
    held_[AsciiUpper(path)] = attempts;
}

}  // namespace tonedeck
