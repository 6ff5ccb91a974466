#pragma once
// Paths that open a device instead of a file. A profile named by the user or by a file is read
// only when it is a file on a drive or a share: "\\.\PhysicalDrive0", "\\?\GLOBALROOT\Device\..."
// or "C:\x\CON" would reach a device (and a console or port read may never end).

#include <string_view>

namespace tonedeck {

// "\\.\...", "\\?\..." (GLOBALROOT and the long form of drive and UNC paths included) and
// "\??\...", with "\" or "/" in any mix. "\\server\share\..." is a share, not a device.
bool IsDeviceNamespacePath(std::u16string_view path);

// CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 (and COM/LPT with a superscript 1, 2 or 3), CONIN$,
// CONOUT$, in any case, as Windows finds them in a name: before the first "." or ":", with
// blanks after it ignored ("nul.ini", "COM1 .txt", "con:").
bool IsReservedDeviceName(std::u16string_view name);

// Either of the above: the device namespace, or a last component that is a device's name.
bool NamesDevice(std::u16string_view path);

// Why such a path is not read, as the user is told.
inline constexpr char16_t kNamesDeviceReason[] =
    u"The path names a device, not a file; only files on a drive or a share are read.";

}  // namespace tonedeck
