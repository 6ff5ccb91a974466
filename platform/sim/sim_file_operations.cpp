/*
 * Copies by reading the whole source and writing it whole to the target through the same
 * FileSystem, counting each success. Attribute resets change no file and are only recorded.
 */
#include "platform/sim/sim_file_operations.h"

namespace tonedeck {

bool SimFileOperations::CopyFile(const std::u16string& source, const std::u16string& target) {
    std::vector<uint8_t> bytes;
    // A missing source, an injected read fault or a too-large declared size fails the copy before
    // anything is written.
    if (files_.ReadFileUpTo(source, bytes, kAnyFileSize) != FileReadStatus::Ok) return false;
    if (!files_.WriteWholeFile(target, bytes)) return false;
    ++copies;
    return true;
}

bool SimFileOperations::SetNormalAttributes(const std::u16string& path) {
    if (!files_.FileExists(path) && !files_.DirectoryExists(path)) return false;
    normalized.push_back(path);
    return true;
}

}  // namespace tonedeck
