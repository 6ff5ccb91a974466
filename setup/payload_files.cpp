/*
 * Holds file helpers for the installer steps. Payloads become files through WriteBufferToFile,
 * which returns 0 on success, or through WriteProgramFile, which retries the same write.
 * CopyFolderTree copies a folder tree, walking recursively, and can record each folder and file it
 * places in a PlacedPaths that the caller passes on to the installed list. The copy and folder
 * helpers trace or ignore single failures, so a partial copy does not stop the caller.
 */
#include "setup/payload_files.h"

#include <vector>

namespace tonedeck {

namespace {

// The last name of a path: the text after its last backslash, a final backslash not counting
// as one (so "C:\Setup\Skin\" gives "Skin\"). nullopt when there is no such backslash.
std::optional<std::u16string> LastName(const std::u16string& path) {
    // A path of fewer than two characters has no last name.
    if (path.size() < 2) return std::nullopt;
    // The search starts before the last character, so a final backslash is skipped: "a\" finds
    // none and gives nullopt.
    const auto slash = path.rfind(u'\\', path.size() - 2);
    if (slash == std::u16string::npos) return std::nullopt;
    return path.substr(slash + 1);
}

std::u16string WithoutFinalBackslash(std::u16string path) {
    if (!path.empty() && path.back() == u'\\') path.pop_back();
    return path;
}

void TraceCreateDirectory(SystemInfo& system, const std::u16string& path, bool created) {
    system.Trace(u"##### Create Directory = " + path + u"\n");
    if (!created) system.Trace(u"***** Create Directory FAIL! *****\n");
}

}  // namespace

std::optional<std::span<const uint8_t>> LockPayload(Payloads& payloads,
                                                    const std::u16string& typeName, uint16_t id) {
    const auto bytes = payloads.Find(typeName, id);
    // An empty payload counts as missing, as an absent one does.
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
}

int WriteBufferToFile(FileSystem& files, const std::u16string& path,
                      std::span<const uint8_t> bytes) {
    // The span is copied into a vector for WriteWholeFile; true maps to 0 and false to 1.
    return files.WriteWholeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end())) ? 0 : 1;
}

int WriteProgramFile(FileSystem& files, Clock& clock, const std::u16string& path,
                     std::span<const uint8_t> bytes) {
    int result = 1;
    // At most kWriteAttempts writes, sleeping kWriteRetryMs between them but not after the last;
    // the last result is returned.
    for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
        result = WriteBufferToFile(files, path, bytes);
        if (result == 0) break;
        if (attempt < kWriteAttempts) clock.Sleep(kWriteRetryMs);
    }
    return result;
}

int CopyOneFile(FileOperations& fileOps, const std::u16string& source,
                const std::u16string& target) {
    return fileOps.CopyFile(source, target) ? 1 : 0;
}

bool CreateDirectoryOnce(FileSystem& files, const std::u16string& path) {
    // False both when the path already exists, as a file or a folder, and when creation fails.
    if (files.DirectoryExists(path) || files.FileExists(path)) return false;
    return files.CreateFolder(path);
}

std::u16string JoinPath(const std::u16string& a, const std::u16string& b) {
    // A backslash is added only when a does not already end in one; an empty a gives b unchanged.
    if (a.empty()) return b;
    return a.back() == u'\\' ? a + b : a + u"\\" + b;
}

int CopyFolderTree(FileSystem& files, FileOperations& fileOps, SystemInfo& system,
                   const std::u16string& source, const std::u16string& target,
                   PlacedPaths* placed) {
    const auto sourceName = LastName(source);
    // Without a last name on either path, nothing is created and 0 is returned.
    if (!sourceName) return 0;
    const auto targetName = LastName(target);
    if (!targetName) return 0;

    std::u16string destination = target;
    // Same last name: the tree is copied into target itself. Different: it goes under target, so
    // source "C:\Setup\Skin\" with target "D:\App\" gives "D:\App\Skin".
    if (*sourceName != *targetName) destination = JoinPath(target, *sourceName);
    destination = WithoutFinalBackslash(destination);
    TraceCreateDirectory(system, destination, CreateDirectoryOnce(files, destination));
    if (placed) placed->folders.push_back(destination);

    for (const FolderEntry& entry : files.ListFolder(source)) {
        // The "." and ".." entries are skipped so the walk does not descend into the folder itself
        // or its parent.
        if (entry.name == u"." || entry.name == u"..") continue;
        const std::u16string from = JoinPath(source, entry.name);
        const std::u16string to = JoinPath(destination, entry.name);
        if (entry.isDirectory) {
            const bool created = CreateDirectoryOnce(files, to);
            fileOps.SetNormalAttributes(to);
            TraceCreateDirectory(system, to, created);
            // A subfolder that fails leaves its trace; its siblings are still copied.
            static_cast<void>(CopyFolderTree(files, fileOps, system, from, to, placed));
        } else {
            // Listed before the copy; the copy's result is not checked, so a failed copy stays
            // listed.
            if (placed) placed->files.push_back(to);
            fileOps.CopyFile(from, to);
            fileOps.SetNormalAttributes(to);
        }
    }
    // 1 once both names were found, whatever failed further down.
    return 1;
}

int FindFirstPlainFile(FileSystem& files, const std::u16string& folder, std::u16string& name) {
    for (const FolderEntry& entry : files.ListFolder(folder)) {
        // Folders, empty names and any name starting with a dot are passed over; the first
        // remaining entry in ListFolder's order is returned.
        if (entry.isDirectory || entry.name.empty() || entry.name[0] == u'.') continue;
        name = entry.name;
        return 1;
    }
    return 0;
}

}  // namespace tonedeck
