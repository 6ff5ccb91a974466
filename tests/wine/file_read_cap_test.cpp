// The real file adapters ask a file's size in 64 bits before they read it: a file of 3 GiB or of
// 4 GiB and 8 bytes (which a 32-bit size would take for 8 bytes) is refused unread. The files are
// made with SetEndOfFile, which leaves them sparse: they cost no disk.

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <string>

#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_profile_store.h"

namespace tonedeck {
namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;

// A file beginning with `start` and `size` bytes long; the folder is the temp folder.
std::u16string MakeFile(const wchar_t* name, const std::string& start, uint64_t size) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, start.data(), static_cast<DWORD>(start.size()), &written, nullptr);
    DWORD returned = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    return FromWide(path);
}

TEST(FileReadCap, TheRealFileSystemRefusesFilesBeyondTheCapInSixtyFourBits) {
    const struct {
        const wchar_t* name;
        uint64_t size;
        FileReadStatus text;
        FileReadStatus picture;
    } cases[] = {
        {L"tonedeck-cap-edge.ini", kTextFileCap, FileReadStatus::Ok, FileReadStatus::Ok},
        {L"tonedeck-cap-over.ini", kTextFileCap + 1, FileReadStatus::TooLarge, FileReadStatus::Ok},
        {L"tonedeck-cap-4g8.ini", 4 * kGiB + 8, FileReadStatus::TooLarge, FileReadStatus::TooLarge},
        // A 32-bit read of this one stops at "cannot create std::vector larger than max_size()".
        {L"tonedeck-cap-3g.ini", 3 * kGiB, FileReadStatus::TooLarge, FileReadStatus::TooLarge},
    };
    Win32FileSystem files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::u16string path = MakeFile(c.name, "[EQ]\r\n", c.size);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(files.ReadWholeFile(path, bytes), c.text);
        EXPECT_EQ(bytes.size(), c.text == FileReadStatus::Ok ? c.size : 0u);
        bytes.clear();
        EXPECT_EQ(files.ReadPictureFile(path, bytes), c.picture);
        EXPECT_EQ(bytes.size(), c.picture == FileReadStatus::Ok ? c.size : 0u);
        DeleteFileW(ToWide(path).c_str());
    }
}

TEST(FileReadCap, ThePrivateProfileFunctionsAreNotHandedAFileBeyondTheCap) {
    Win32ProfileStore profiles;
    const std::string text = "[Skin]\r\nName=Mine\r\n";
    const std::u16string small = MakeFile(L"tonedeck-cap-small.ini", text, text.size());
    EXPECT_EQ(profiles.GetString(small, u"Skin", u"Name", u"none", 64), u"Mine");
    const std::u16string huge = MakeFile(L"tonedeck-cap-huge.ini", text, 4 * kGiB + 8);
    EXPECT_EQ(profiles.GetString(huge, u"Skin", u"Name", u"none", 64), u"none");
    EXPECT_EQ(profiles.GetString(huge, u"Skin", u"Name", u"none", 3), u"no");
    EXPECT_FALSE(profiles.WriteString(huge, u"Skin", u"Name", u"Other"));
    for (const auto& path : {small, huge}) DeleteFileW(ToWide(path).c_str());
}

}  // namespace
}  // namespace tonedeck
