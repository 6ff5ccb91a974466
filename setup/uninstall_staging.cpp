/*
 * Makes and recognises uninstaller staging folders under the Windows folder's Temp.
 * MakeStagingFolder names each folder with a prefix and random bytes in hex, creates it
 * admin-only, and draws a new name when creation fails. StageCopy and StageByMove place the
 * uninstaller in such a folder and remove what they made when placing fails. StagedProgramOf
 * accepts a program path only when its folder has exactly that name shape under that parent.
 * LeaveStagingToReboot hands both the program and its folder to removal at reboot.
 */
#include "setup/uninstall_staging.h"

#include "common/audio_config.h"
#include "common/text.h"

namespace tonedeck {

namespace {

// A trailing backslash is dropped before "\Temp\" is appended. For example, "C:\Windows\" and
// "C:\Windows" both give "C:\Windows\Temp\".
std::u16string StagingParent(StagingArea& area) {
    std::u16string windows = area.WindowsFolder();
    if (windows.empty()) return {};
    if (windows.back() == u'\\') windows.pop_back();
    return windows + u"\\Temp\\";
}

std::optional<StagedProgram> StagedAs(StagingArea& area, const std::u16string& installed) {
    const auto folder = MakeStagingFolder(area);
    if (!folder) return std::nullopt;
    // The program keeps the installed file's name inside the new folder.
    return StagedProgram{*folder, *folder + u"\\" + SplitProgramPath(installed).first};
}

}  // namespace

std::optional<std::u16string> MakeStagingFolder(StagingArea& area) {
    const std::u16string parent = StagingParent(area);
    if (parent.empty()) return std::nullopt;
    for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
        const auto random = area.RandomBytes(kStagingRandomBytes);
        // A failed or short draw ends staging rather than using a shorter name.
        if (!random || random->size() != kStagingRandomBytes) return std::nullopt;
        std::u16string name = kStagingFolderPrefix;
        // Each byte gives two hex digits, so 16 bytes make 32 digits after the prefix.
        for (const uint8_t byte : *random) name += HexText(byte, 2);
        // Made here or not at all: a folder someone made first is never used.
        if (area.CreateAdminOnlyFolder(parent + name)) return parent + name;
    }
    // All kStagingAttempts (4) creations failed.
    return std::nullopt;
}

std::optional<StagedProgram> StageCopy(StagingArea& area, FileOperations& fileOps,
                                       FileRemoval& removal, const std::u16string& installed) {
    const auto staged = StagedAs(area, installed);
    if (!staged) return std::nullopt;
    if (!fileOps.CopyFile(installed, staged->program)) {
        // The partial copy goes before its folder, so the folder can be removed.
        removal.RemoveFile(staged->program);
        removal.RemoveFolder(staged->folder);
        return std::nullopt;
    }
    return staged;
}

std::optional<StagedProgram> StageByMove(StagingArea& area, FileRemoval& removal,
                                         const std::u16string& installed) {
    const auto staged = StagedAs(area, installed);
    if (!staged) return std::nullopt;
    if (!area.MoveProgram(installed, staged->program)) {
        // The move failed, so the empty folder is all there is to remove.
        removal.RemoveFolder(staged->folder);
        return std::nullopt;
    }
    return staged;
}

std::u16string StagedCommandLine(const StagedProgram& staged, const std::u16string& installed,
                                 bool quiet) {
    // The result has the form "<staged program>" /Stage "<installed>", with " /Quiet" added when
    // quiet.
    return u"\"" + staged.program + u"\" /Stage \"" + installed + u"\"" +
           (quiet ? u" /Quiet" : u"");
}

std::optional<StagedProgram> StagedProgramOf(StagingArea& area, const std::u16string& program) {
    const std::u16string parent = StagingParent(area);
    const auto [file, folder] = SplitProgramPath(program);
    // The folder has to be longer than the parent plus its one final separator, so that a name can
    // lie between them.
    if (parent.empty() || folder.size() <= parent.size() + 1 || file.empty()) return std::nullopt;
    if (AsciiUpper(folder.substr(0, parent.size())) != AsciiUpper(parent)) return std::nullopt;
    // The name is the text between the parent and the folder's final separator.
    const std::u16string name = folder.substr(parent.size(), folder.size() - parent.size() - 1);
    const std::u16string prefix = kStagingFolderPrefix;
    // The length must be exactly the prefix plus 32.
    if (name.size() != prefix.size() + 2 * kStagingRandomBytes || !name.starts_with(prefix)) {
        return std::nullopt;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // Every character after the prefix must be a hex digit.
        if (HexDigitValue(name[i]) < 0) return std::nullopt;
    }
    // The folder is rebuilt without a final backslash, as StagedProgram.folder holds it.
    return StagedProgram{parent + name, program};
}

void LeaveStagingToReboot(FileRemoval& removal, const StagedProgram& staged) {
    // The program is queued first and the folder that holds it after it.
    removal.RemoveAtReboot(staged.program);
    removal.RemoveAtReboot(staged.folder);
}

}  // namespace tonedeck
