// Program files that another process still holds while the installer replaces them: the
// control panel asked to close, the service just stopped. The write is tried again for a
// bounded while before the step fails.

#include <gtest/gtest.h>

#include <algorithm>

#include "setup/payload_files.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

// The world's files, with one path whose next writes fail as if another process held it.
class BusyFiles : public FileSystem {
  public:
    // Only WriteWholeFile is changed, and every other call goes straight to the world's files.
    explicit BusyFiles(SimFileSystem& files) : files_(files) {}

    FileReadStatus ReadFileUpTo(const std::u16string& path, std::vector<uint8_t>& bytes,
                                uint64_t maxBytes) override {
        return files_.ReadFileUpTo(path, bytes, maxBytes);
    }
    bool WriteWholeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) override {
        // Paths are matched in any ASCII case. busyWrites above 0 counts refusals down to 0, after
        // which writes go through. −1 never reaches 0, so the path is refused for ever.
        if (AsciiUpper(path) == AsciiUpper(busyPath) && busyWrites != 0) {
            if (busyWrites > 0) --busyWrites;
            // Counts every refused write, including those refused for ever.
            ++refused;
            return false;
        }
        return files_.WriteWholeFile(path, bytes);
    }
    std::optional<FileError> WriteFileThrough(const std::u16string& path,
                                              const std::vector<uint8_t>& bytes) override {
        return files_.WriteFileThrough(path, bytes);
    }
    std::optional<FileError> SwapInFile(const std::u16string& target,
                                        const std::u16string& replacement,
                                        const std::u16string& backup) override {
        return files_.SwapInFile(target, replacement, backup);
    }
    bool DiscardFile(const std::u16string& path) override { return files_.DiscardFile(path); }
    bool FileExists(const std::u16string& path) override { return files_.FileExists(path); }
    bool DirectoryExists(const std::u16string& path) override {
        return files_.DirectoryExists(path);
    }
    bool CreateFolder(const std::u16string& path) override { return files_.CreateFolder(path); }
    std::vector<FolderEntry> ListFolder(const std::u16string& folder) override {
        return files_.ListFolder(folder);
    }

    std::u16string busyPath;
    int busyWrites = 0;  // -1: for ever
    int refused = 0;

  private:
    SimFileSystem& files_;
};

struct BusyCase {
    const char* name;
    const char16_t* path;
    // The installer step under test, called through a member pointer.
    uint32_t (TMainForm::*step)();
    int busyWrites;
    uint32_t expected;
};

TEST(SetupBusyFiles, ProgramFilesAreTriedAgainForABoundedWhile) {
    constexpr char16_t kPanel[] = u"C:\\Program Files\\Tonedeck\\Tonedeck.exe";
    constexpr char16_t kService[] = u"C:\\Windows\\system32\\Tonewarden.exe";
    const BusyCase cases[] = {
        {"panel freed on the last try", kPanel, &TMainForm::Install_Application, kWriteAttempts - 1,
         kStepDone},
        {"panel never freed", kPanel, &TMainForm::Install_Application, -1, kAppNotWritten},
        {"service freed on the last try", kService, &TMainForm::Install_Service, kWriteAttempts - 1,
         kStepDone},
        {"service never freed", kService, &TMainForm::Install_Service, -1, kServiceNotWritten},
    };
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        BusyFiles files(world.files);
        files.busyPath = c.path;
        files.busyWrites = c.busyWrites;
        TMainForm form(
            SetupPorts{files, world.fileOps, world.profiles, world.system, world.registry,
                       world.services, world.processes, world.payloads, world.shell,
                       world.devices.deviceTree(), world.devices.ioControl(), world.clock},
            world.view, world.reporter, world.launcher, kSetupProgram, false);
        // The form is shown before a step is run.
        form.FormShow(800, 600);

        EXPECT_EQ((form.*c.step)(), c.expected);
        // When the file is never freed, every attempt is refused. When it is freed on the last
        // try, one attempt fewer is refused.
        EXPECT_EQ(files.refused, kWriteAttempts - (c.expected == kStepDone ? 1 : 0));
        const auto& sleeps = world.clock.sleeps();
        // There is one retry sleep between attempts in either outcome, and none after the final
        // try.
        EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), kWriteRetryMs), kWriteAttempts - 1);
        // The file exists only when the step reported kStepDone.
        EXPECT_EQ(world.files.FileExists(c.path), c.expected == kStepDone);
    }
}

}  // namespace
}  // namespace tonedeck::setup_test
