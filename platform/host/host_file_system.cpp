/*
 * Implements the FileSystem port on the host's files with std::filesystem and file streams,
 * converting each UTF-16 path to UTF-8 first. Failures come back as a status, a FileError or
 * false. Every std::filesystem call is given a std::error_code, so none of them throws a
 * filesystem error.
 */
#include "platform/host/host_file_system.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/text.h"

namespace tonedeck {

namespace {
std::filesystem::path HostPath(const std::u16string& path) {
    return std::filesystem::path(U16ToUtf8(path));
}
}  // namespace

// `bytes` is replaced only when the result is Ok; on every failure it keeps its old contents. A
// directory counts as OpenFailed, and a size above maxBytes gives TooLarge before any buffer is
// allocated; e.g. maxBytes 1024 and a 2000-byte file return TooLarge.
FileReadStatus HostFileSystem::ReadFileUpTo(const std::u16string& path, std::vector<uint8_t>& bytes,
                                            uint64_t maxBytes) {
    std::error_code error;
    auto hostPath = HostPath(path);
    if (std::filesystem::is_directory(hostPath, error)) return FileReadStatus::OpenFailed;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return FileReadStatus::OpenFailed;
    auto size = std::filesystem::file_size(hostPath, error);
    if (error) return FileReadStatus::LengthUnknown;
    std::vector<uint8_t> data;
    if (size > maxBytes || size > data.max_size()) return FileReadStatus::TooLarge;
    data.resize(static_cast<std::size_t>(size));
    // The read is skipped for an empty file, so a zero-length file gives Ok with an empty vector.
    if (size > 0 &&
        !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        return FileReadStatus::ReadFailed;
    }
    bytes = std::move(data);
    return FileReadStatus::Ok;
}

bool HostFileSystem::WriteWholeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(HostPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream's failure state carries over from the write, so the result is false if either the
    // write or the flush failed.
    return static_cast<bool>(out.flush());
}

std::optional<FileError> HostFileSystem::WriteFileThrough(const std::u16string& path,
                                                          const std::vector<uint8_t>& bytes) {
    if (WriteWholeFile(path, bytes)) return std::nullopt;
    // Any failure of WriteWholeFile becomes the same FileError, code 5 with a fixed text, because
    // that call reports only a bool.
    return FileError{5, u"The file cannot be written."};
}

std::optional<FileError> HostFileSystem::SwapInFile(const std::u16string& target,
                                                    const std::u16string& replacement,
                                                    const std::u16string& backup) {
    std::error_code error;
    // With a non-empty backup and an existing target, the target is first copied over the backup.
    // A failed copy returns before the rename, so the target is left as it was.
    if (!backup.empty() && std::filesystem::exists(HostPath(target), error)) {
        std::filesystem::copy_file(HostPath(target), HostPath(backup),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return FileError{5, Utf8ToU16(error.message())};
    }
    // The replacement is renamed onto the target, and the host's error message becomes the
    // FileError text.
    std::filesystem::rename(HostPath(replacement), HostPath(target), error);
    if (error) return FileError{5, Utf8ToU16(error.message())};
    return std::nullopt;
}

bool HostFileSystem::DiscardFile(const std::u16string& path) {
    std::error_code error;
    std::filesystem::remove(HostPath(path), error);
    return !error;
}

bool HostFileSystem::FileExists(const std::u16string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(HostPath(path), error);
}

bool HostFileSystem::DirectoryExists(const std::u16string& path) {
    std::error_code error;
    return std::filesystem::is_directory(HostPath(path), error);
}

bool HostFileSystem::CreateFolder(const std::u16string& path) {
    std::error_code error;
    // Success is judged by whether a folder exists afterwards, so a folder that already existed
    // also gives true.
    std::filesystem::create_directory(HostPath(path), error);
    return std::filesystem::is_directory(HostPath(path), error);
}

// A folder that cannot be opened gives an empty list, the same as an empty folder. The last field
// of every entry is false here.
std::vector<FolderEntry> HostFileSystem::ListFolder(const std::u16string& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(HostPath(folder), error);
    if (error) return entries;
    for (const auto& item : it) {
        std::u16string name = Utf8ToU16(item.path().filename().string());
        // Dot-files are what the host calls hidden.
        entries.push_back(
            {name, item.is_directory(error), !name.empty() && name[0] == u'.', false});
    }
    return entries;
}

}  // namespace tonedeck
