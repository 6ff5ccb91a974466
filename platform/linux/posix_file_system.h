#pragma once
// The user's own files on Linux: the host's files, with a write that is on the disk (fsync) before
// it is swapped in, and the system's reason for a failure.

#include "platform/host/host_file_system.h"

namespace tonedeck {

class PosixFileSystem : public HostFileSystem {
  public:
    std::optional<FileError> WriteFileThrough(const std::u16string& path,
                                              const std::vector<uint8_t>& bytes) override;
    std::optional<FileError> SwapInFile(const std::u16string& target,
                                        const std::u16string& replacement,
                                        const std::u16string& backup) override;
};

}  // namespace tonedeck
