#pragma once
// Moving a file written whole beside its target over that target in one step, so a reader
// (or a crash) sees the old file or the new one, never half of one.

#include <string>

namespace tonedeck {

class FileSwap {
  public:
    virtual ~FileSwap() = default;
    // MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH: false when
    // `target` keeps what it had.
    virtual bool MoveOver(const std::u16string& source, const std::u16string& target) = 0;
};

}  // namespace tonedeck
