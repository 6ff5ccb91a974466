// Every file the panel reads has a size cap, asked in 64 bits before anything is allocated: a
// longer file is named as too large wherever the panel tells about its files, and `/load` of
// one is a profile problem (exit code 6).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "panel/app/panel_command.h"
#include "panel/window/window_errors.h"
#include "panel_observations.h"
#include "platform/host/host_file_system.h"

namespace tonedeck {
namespace {

// Checks the size caps on file reads at three levels: the simulated file system's reads with
// declared sizes, the host file system on real temporary files grown with resize_file, and the
// panel when a profile, a user file or a shipped file is declared too large. Declared sizes let a
// file hold a few bytes while reporting gigabytes, so sizes past 32 bits are tried without writing
// them. A refused read leaves the caller's buffer alone, and a too-large profile load sends
// nothing to the device. A too-large user file adds one start notice, while a too-large shipped
// file stops the start with a FileLoadError naming the path.
constexpr uint64_t kGiB = uint64_t{1} << 30;
const std::u16string kProfiles = u"C:\\Users\\user\\Tonedeck\\";
const std::u16string kUserFolder = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\";

bool Says(const std::u16string& text, std::u16string_view what) {
    return text.find(what) != std::u16string::npos;
}

TEST(FileReadCap, TheSimulatedSystemReportsDeclaredSizesAndRefusesBeyondTheCap) {
    const struct {
        const char* name;
        uint64_t size;
        bool picture;
        FileReadStatus expected;
    } cases[] = {
        {"text at the cap", kTextFileCap, false, FileReadStatus::Ok},
        {"text one byte over", kTextFileCap + 1, false, FileReadStatus::TooLarge},
        {"3 GiB", 3 * kGiB, false, FileReadStatus::TooLarge},
        // Cut to 32 bits this would be 8 bytes.
        {"4 GiB and 8 bytes", 4 * kGiB + 8, false, FileReadStatus::TooLarge},
        {"picture over the text cap", 2 * kTextFileCap, true, FileReadStatus::Ok},
        {"picture one byte over", kPictureFileCap + 1, true, FileReadStatus::TooLarge},
        {"picture of 4 GiB and 8 bytes", 4 * kGiB + 8, true, FileReadStatus::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimFileSystem files;
        // The file holds 8 real bytes; DeclareFileSize makes reads see the declared size instead.
        files.PutFile(u"C:\\f.bin", std::string("12345678"));
        files.DeclareFileSize(u"C:\\f.bin", c.size);
        // Prefilled so a refused read can be seen to leave the buffer untouched.
        std::vector<uint8_t> bytes = {1, 2, 3};
        const FileReadStatus status = c.picture ? files.ReadPictureFile(u"C:\\f.bin", bytes)
                                                : files.ReadWholeFile(u"C:\\f.bin", bytes);
        EXPECT_EQ(status, c.expected);
        if (status == FileReadStatus::Ok) {
            // On success the buffer has the declared size, not the 8 bytes put in the file.
            EXPECT_EQ(bytes.size(), c.size);
        } else {
            EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << "nothing read";
        }
    }
}

// The host's own files, as the tool reads them: a sparse file costs no disk.
TEST(FileReadCap, TheHostFileSystemRefusesASparseFileOfFourGibibytesAndEightBytes) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tonedeck-read-cap-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path big = folder / "big.ini", edge = folder / "edge.ini";
    std::ofstream(big) << "[EQ]\r\n";
    // resize_file extends the file past its written header without writing the added bytes.
    std::filesystem::resize_file(big, 4 * kGiB + 8);
    std::ofstream(edge) << "x";
    // edge is exactly the text cap, so the host read must accept it and return every byte.
    std::filesystem::resize_file(edge, kTextFileCap);
    HostFileSystem files;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(files.ReadWholeFile(Utf8ToU16(big.string()), bytes), FileReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(files.ReadPictureFile(Utf8ToU16(big.string()), bytes), FileReadStatus::TooLarge);
    EXPECT_EQ(files.ReadWholeFile(Utf8ToU16(edge.string()), bytes), FileReadStatus::Ok);
    EXPECT_EQ(bytes.size(), kTextFileCap);
    std::filesystem::remove_all(folder);
}

struct Started : test::StartedPanel {
    CommandOutcome Load(const std::u16string& file) {
        // Parses the arguments as the tool would; the result must hold the PanelCommand
        // alternative before it is run.
        const auto reading = ReadPanelCommand({u"/load", file});
        EXPECT_TRUE(reading && std::holds_alternative<PanelCommand>(*reading));
        const CommandOutcome outcome = Panel().RunCommand(std::get<PanelCommand>(*reading));
        Panel().AfterEvent();
        return outcome;
    }
};

// A profile the Save button writes, padded with a comment to `size` bytes.
std::vector<uint8_t> ProfileOfSize(std::size_t size) {
    // This header is 43 bytes, so resize pads the comment with 'x' up to size. A smaller size
    // would truncate the profile itself.
    std::string text = "[EQ]\r\nS1=0x400,0x400,0x400,0x400,0x400,0\r\n;";
    text.resize(size, 'x');
    return {text.begin(), text.end()};
}

TEST(FileReadCap, LoadOfAFileOverTheCapIsAProfileProblemNamingTheFile) {
    for (const uint64_t size : {kTextFileCap + 1, 3 * kGiB, 4 * kGiB + 8}) {
        SCOPED_TRACE(size);
        Started world;
        // Only 64 real bytes; the declared size is what the load must refuse.
        world.files.PutFile(kProfiles + u"Huge.ini", ProfileOfSize(64));
        world.files.DeclareFileSize(kProfiles + u"Huge.ini", size);
        EXPECT_EQ(world.Load(kProfiles + u"Huge.ini"), CommandOutcome::ProfileProblem);
        ASSERT_EQ(world.shell.notices.size(), 1u);
        const std::u16string& notice = world.shell.notices[0];
        EXPECT_TRUE(Says(notice, kProfiles + u"Huge.ini")) << U16ToUtf8(notice);
        EXPECT_TRUE(Says(notice, u"larger than 1 MiB")) << U16ToUtf8(notice);
        EXPECT_TRUE(world.timeline.empty()) << "nothing sent to the device";
    }
}

TEST(FileReadCap, AProfileOfExactlyTheCapStillLoads) {
    Started world;
    // A real file exactly kTextFileCap bytes long, not a declared size.
    world.files.PutFile(kProfiles + u"Edge.ini", ProfileOfSize(kTextFileCap));
    EXPECT_EQ(world.Load(kProfiles + u"Edge.ini"), CommandOutcome::Done);
    EXPECT_TRUE(world.shell.notices.empty());
}

TEST(FileReadCap, TheUsersOwnFilesOverTheCapAreNamedAtTheStart) {
    for (const char16_t* name : {u"LastProfile.ini", u"AudioConfig.cfg"}) {
        SCOPED_TRACE(U16ToUtf8(name));
        test::PanelWorld world;
        const std::u16string path = kUserFolder + name;
        // A file already present is kept as found; an absent one is created with 64 bytes before
        // its size is raised.
        if (!world.files.FileExists(path)) world.files.PutFile(path, ProfileOfSize(64));
        world.files.DeclareFileSize(path, 4 * kGiB + 8);
        world.Panel().Construct();
        ASSERT_EQ(world.shell.notices.size(), 1u);
        EXPECT_TRUE(Says(world.shell.notices[0], path)) << U16ToUtf8(world.shell.notices[0]);
        EXPECT_TRUE(Says(world.shell.notices[0], u"larger than 1 MiB"));
        const std::vector<uint8_t> asFound = world.files.FileBytes(path);
        // The exit's save names the per-user configuration again, which it would have to change,
        // and leaves it as it was; the last profile is written whole, the one found kept as the
        // last good copy.
        try {
            world.Panel().OnExit();
        } catch (const FileLoadError& error) {
            EXPECT_TRUE(Says(error.Text(), path)) << U16ToUtf8(error.Text());
        }
        // For the last profile, the refused file is expected in .bak after the exit rewrites it;
        // the configuration is expected untouched in place.
        const std::u16string kept =
            name == std::u16string(u"LastProfile.ini") ? path + u".bak" : path;
        EXPECT_EQ(world.files.FileBytes(kept), asFound);
        std::vector<uint8_t> bytes;
        // The kept copy still reports the declared size, so a later read still refuses it.
        EXPECT_EQ(world.files.ReadWholeFile(kept, bytes), FileReadStatus::TooLarge);
    }
}

TEST(FileReadCap, AShippedFileOverItsCapStopsTheStartByName) {
    const struct {
        const char16_t* file;
        uint64_t size;
    } cases[] = {
        {u"AudioConfig.cfg", kTextFileCap + 1},
        {u"Language\\English\\Language.ini", kTextFileCap + 1},
        {u"Skin\\Graphite\\SkinSetting.ini", 4 * kGiB + 8},
        {u"Skin\\Graphite\\MainForm_Frame.rgn", 3 * kGiB},
        {u"Skin\\Graphite\\main_back.png", kPictureFileCap + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.file));
        test::PanelWorld world;
        // Each file must already exist in the world's application folder before its size is
        // raised.
        const std::u16string path = test::kPanelAppDir + c.file;
        ASSERT_TRUE(world.files.FileExists(path));
        world.files.DeclareFileSize(path, c.size);
        try {
            world.Panel().Construct();
            // Reached only if Construct returned, which fails the case.
            ADD_FAILURE() << "the start went on";
        } catch (const FileLoadError& error) {
            EXPECT_TRUE(Says(error.Text(), path)) << U16ToUtf8(error.Text());
            EXPECT_TRUE(Says(error.Text(), u"larger than")) << U16ToUtf8(error.Text());
        }
    }
}

}  // namespace
}  // namespace tonedeck
