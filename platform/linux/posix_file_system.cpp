/*
 * Writes a whole file so its bytes are on the disk before the call returns, and after a successful
 * swap syncs the target's folder so the renamed entry persists too. Each failure comes back as its
 * errno value with the system's text for it.
 */
#include "platform/linux/posix_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/text.h"
#include "platform/linux/hidraw_bus.h"

namespace tonedeck {

namespace {

FileError ErrnoError(int error) {
    return FileError{static_cast<uint32_t>(error), ErrnoText(error)};
}

// The folder's entry for a renamed file reaches the disk too.
void SyncFolderOf(const std::u16string& path) {
    const std::filesystem::path folder = std::filesystem::path(U16ToUtf8(path)).parent_path();
    // A bare file name has an empty parent path, so the current folder is the one synced.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The swap has already succeeded here, so a folder that cannot be opened leaves the result
    // unchanged.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<FileError> PosixFileSystem::WriteFileThrough(const std::u16string& path,
                                                           const std::vector<uint8_t>& bytes) {
    // O_TRUNC drops any earlier contents; the 0644 mode applies only when the file is created.
    const int fd = ::open(U16ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoError(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal before it wrote anything is retried.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes would loop forever, so it ends the write and is reported as
            // EIO.
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            return ErrnoError(error);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd) < 0) {
        const int error = errno;
        ::close(fd);
        return ErrnoError(error);
    }
    if (::close(fd) < 0) return ErrnoError(errno);
    return std::nullopt;
}

std::optional<FileError> PosixFileSystem::SwapInFile(const std::u16string& target,
                                                     const std::u16string& replacement,
                                                     const std::u16string& backup) {
    auto failed = HostFileSystem::SwapInFile(target, replacement, backup);
    // Only a swap that succeeded is followed by the folder sync.
    if (!failed) SyncFolderOf(target);
    return failed;
}

}  // namespace tonedeck
