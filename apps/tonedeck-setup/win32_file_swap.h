#pragma once
// FileSwap on MoveFileExW, long paths included.

#include "setup/file_swap.h"

namespace tonedeck {

class Win32FileSwap : public FileSwap {
  public:
    bool MoveOver(const std::u16string& source, const std::u16string& target) override;
};

}  // namespace tonedeck
