#include "apps/tonedeck-setup/win32_file_swap.h"

#include <windows.h>

#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"

namespace tonedeck {

// Within one folder the move is a rename: the target is the old file or the new one, never a
// mix. Write-through so the new list is on the disk before the installer goes on.
bool Win32FileSwap::MoveOver(const std::u16string& source, const std::u16string& target) {
    return MoveFileExW(LongPathForm(ToWide(source)).c_str(), LongPathForm(ToWide(target)).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace tonedeck
