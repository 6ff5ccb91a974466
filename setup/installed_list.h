#pragma once
// The list of what the installer placed in the install folder, kept there for the
// uninstaller: the files and folders of the installation, relative to the install folder, one
// a line in UTF-8; a folder ends with a backslash.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ports/file_system.h"

namespace tonedeck {

inline constexpr char16_t kInstalledListFileName[] = u"Installed.lst";

struct InstalledList {
    std::vector<std::u16string> files;    // relative to the install folder
    std::vector<std::u16string> folders;  // relative, without a final backslash
};

std::vector<uint8_t> FormatInstalledList(const InstalledList& list);
// Lines that would leave the install folder are dropped, a name given twice is kept once.
InstalledList ParseInstalledList(std::span<const uint8_t> bytes);

// Adds what `more` has and `list` lacks (names compared without regard to case), then sorts
// both parts so the same installation always writes the same text.
void MergeInstalledList(InstalledList& list, const InstalledList& more);

// The list in `installFolder` (ending in a backslash), or the copy a save cut short left;
// nothing when there is none to read.
std::optional<InstalledList> ReadInstalledList(FileSystem& files,
                                               const std::u16string& installFolder);

// Written as a user's file is (whole beside the old list, then swapped in), so the old list
// or the new one is there at every moment. False when the old list stays.
bool SaveInstalledList(FileSystem& files, const std::u16string& installFolder,
                       const InstalledList& list);

// The list and the files a save makes beside it, as full paths.
std::vector<std::u16string> InstalledListFiles(const std::u16string& installFolder);

// What the installer records of a path it placed: the path relative to `installFolder`, or
// nothing when it lies elsewhere.
std::optional<std::u16string> RelativeToFolder(const std::u16string& installFolder,
                                               const std::u16string& path);

}  // namespace tonedeck
