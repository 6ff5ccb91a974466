#pragma once
// Where the uninstaller runs while it removes the install folder: a program cannot delete its own
// file, so it works from a copy (or, unattended, from its own file moved) in a folder made for
// the purpose, with a name nobody can guess, that only administrators and the system can write.
// Nobody else can then swap the program or put a DLL beside it between its copy and its start,
// as they could in the user's temporary folder.

#include <optional>
#include <string>

#include "ports/file_operations.h"
#include "ports/file_removal.h"
#include "ports/staging_area.h"

namespace tonedeck {

struct StagedProgram {
    std::u16string folder;  // no final backslash
    std::u16string program;
};

// <Windows folder>\Temp\TonedeckUninstall-<32 hex digits>
inline constexpr char16_t kStagingFolderPrefix[] = u"TonedeckUninstall-";
inline constexpr std::size_t kStagingRandomBytes = 16;
// A name taken already is drawn again this often before staging gives up.
inline constexpr int kStagingAttempts = 4;

// A fresh folder of the kind; nullopt without one (no random numbers: never a guessable name).
std::optional<std::u16string> MakeStagingFolder(StagingArea& area);

// The installed uninstaller copied into a fresh staging folder; nothing is left when it fails.
std::optional<StagedProgram> StageCopy(StagingArea& area, FileOperations& fileOps,
                                       FileRemoval& removal, const std::u16string& installed);
// The running uninstaller's own file moved into a fresh staging folder.
std::optional<StagedProgram> StageByMove(StagingArea& area, FileRemoval& removal,
                                         const std::u16string& installed);

// How the installed uninstaller starts its copy.
std::u16string StagedCommandLine(const StagedProgram& staged, const std::u16string& installed,
                                 bool quiet);

// `program` as a staged program: its folder is one MakeStagingFolder makes. nullopt for a copy
// anywhere else, whose folder is then not the uninstaller's to remove.
std::optional<StagedProgram> StagedProgramOf(StagingArea& area, const std::u16string& program);

// The staged program goes at the next start of Windows, and its folder after it.
void LeaveStagingToReboot(FileRemoval& removal, const StagedProgram& staged);

}  // namespace tonedeck
