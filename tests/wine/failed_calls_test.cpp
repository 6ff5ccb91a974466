// The real adapters keep the reason of every failed call: the call, what it was given and the
// system's own text, where their ports answer only false or nothing.

#include "platform/win32/failed_calls.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "apps/tonedeck/support_report_program.h"
#include "common/text.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/handle.h"
#include "platform/win32/mm_failed_calls.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_audio_system.h"
#include "platform/win32/win32_device_tree.h"
#include "platform/win32/win32_file_operations.h"
#include "platform/win32/win32_file_removal.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_hid_bus.h"
#include "platform/win32/win32_io_control.h"
#include "platform/win32/win32_payloads.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_service_manager.h"
#include "platform/win32/win32_wave_input.h"
#include "platform/win32/window_timer.h"

namespace tonedeck {
namespace {

// RecentFailedCalls lists the oldest first, so the back is the newest; when nothing is recorded a
// default FailedCall is returned, and the checks then fail on its empty fields instead of reading
// an empty vector.
FailedCall LastFailure() {
    const auto calls = RecentFailedCalls();
    return calls.empty() ? FailedCall{} : calls.back();
}

// A fresh folder of the test's own under the temporary folder, removed with what it holds.
class ScratchFolder {
  public:
    // The folder name carries the process ID so that separate test processes get separate folders;
    // GetTempPathW's result ends with a backslash, so the name is appended directly.
    ScratchFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = FromWide(temp) + u"tonedeck-failed-calls-" +
                FromWide(std::to_wstring(GetCurrentProcessId()));
        CreateDirectoryW(ToWide(path_).c_str(), nullptr);
    }
    // Only files made through File are deleted; RemoveDirectoryW removes the folder only when
    // nothing else is left in it.
    ~ScratchFolder() {
        for (const std::u16string& file : made_) DeleteFileW(ToWide(file).c_str());
        RemoveDirectoryW(ToWide(path_).c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The handle from CreateFileW lives only until the end of the statement, so the new empty file
    // is closed at once, and a test that needs it held open opens it itself; CREATE_ALWAYS empties
    // a file left by an earlier run.
    std::u16string File(const std::u16string& name) {
        const std::u16string file = path_ + u"\\" + name;
        UniqueHandle(CreateFileW(ToWide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        made_.push_back(file);
        return file;
    }
    const std::u16string& Path() const { return path_; }

  private:
    std::u16string path_;
    std::vector<std::u16string> made_;
};

// What the text ends with for the code: the system's decimal, or the HRESULT's or MMRESULT's own.
std::string CodeText(DWORD error, const char* kind) {
    // Win32 codes appear as a plain decimal, ERROR_FILE_NOT_FOUND as "(2)"; MMRESULT codes carry
    // the word, WAVERR_BADFORMAT as "(MMRESULT 32)"; any other kind is written as an HRESULT in
    // the form Hex gives.
    if (!kind) return "(" + std::to_string(error) + ")";
    if (std::string(kind) == "MMRESULT") return "(MMRESULT " + std::to_string(error) + ")";
    return "(HRESULT " + Hex(error) + ")";
}

// Each case clears the record and runs one call that must fail. It then checks the newest record's
// call name, that its arguments contain the expected text, its code, and the shape of its text.
TEST(FailedCalls, EachAdapterRecordsTheCallItsArgumentsAndTheSystemText) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* call;
        std::string argument;
        DWORD error;  // 0: any, where Wine's answer depends on the handles that happen to exist
        const char* kind = nullptr;  // "HRESULT" or "MMRESULT" when not the last error
    };
    Win32Registry registry;
    Win32FileOperations files;
    Win32Processes processes;
    Win32IoControl io;
    Win32HidBus hid;
    Win32ServiceManager services;
    Win32ProfileStore profiles;
    Win32FileRemoval removal;
    Win32FileSystem fileSystem;
    Win32Payloads payloads;
    Win32DeviceTree tree;
    Win32AudioSystem audio;
    ScratchFolder scratch;
    // Made and closed here; the file-held-open case reopens it with no sharing, so DeleteFileW
    // meets a sharing violation.
    const std::u16string busy = scratch.File(u"held open.ini");
    // The file's folder does not exist, which makes the profile write fail with
    // ERROR_PATH_NOT_FOUND.
    const std::u16string missingFolderFile = scratch.Path() + u"\\no such folder\\panel.ini";
    // A device list wrapping INVALID_HANDLE_VALUE makes SetupDiEnumDeviceInfo fail with
    // ERROR_INVALID_HANDLE; only the index part of the recorded arguments is checked.
    const DeviceList invalidList(reinterpret_cast<uintptr_t>(INVALID_HANDLE_VALUE));
    const Case cases[] = {
        {"registry key",
         [&] {
             EXPECT_FALSE(registry.OpenKey(RegistryRoot::kLocalMachine,
                                           u"SOFTWARE\\NoSuchTonedeckKey", KEY_READ));
         },
         "RegOpenKeyExW", "\"SOFTWARE\\NoSuchTonedeckKey\"", ERROR_FILE_NOT_FOUND},
        {"file copy",
         [&] { EXPECT_FALSE(files.CopyFile(u"C:\\no-such-file.bin", u"C:\\copy.bin")); },
         "CopyFileW", "\"C:\\no-such-file.bin\"", ERROR_FILE_NOT_FOUND},
        {"driver path", [&] { EXPECT_FALSE(io.Open(u"\\\\.\\NoSuchTonedeckDevice")); },
         "CreateFileW", "\"\\\\.\\NoSuchTonedeckDevice\"", ERROR_FILE_NOT_FOUND},
        {"HID interface", [&] { EXPECT_FALSE(hid.Open(u"\\\\.\\NoSuchTonedeckHid")); },
         "CreateFileW", "\"\\\\.\\NoSuchTonedeckHid\"", ERROR_FILE_NOT_FOUND},
        {"process", [&] { EXPECT_FALSE(processes.Create(u"C:\\no-such-program.exe", u"x", 0)); },
         "CreateProcessW", "\"C:\\no-such-program.exe\"", ERROR_FILE_NOT_FOUND},
        {"service",
         [&] {
             // The manager is opened with connect rights only; an ASSERT_TRUE inside the lambda
             // leaves only the lambda, not the test. The access 0x4 in the expected arguments is
             // SERVICE_QUERY_STATUS.
             const ServiceHandle manager = services.OpenManager(SC_MANAGER_CONNECT);
             ASSERT_TRUE(manager);
             EXPECT_FALSE(
                 services.OpenService(manager, u"NoSuchTonedeckService", SERVICE_QUERY_STATUS));
             services.Close(manager);
         },
         "OpenServiceW", "\"NoSuchTonedeckService\", access 0x4", ERROR_SERVICE_DOES_NOT_EXIST},
        {"profile write into a missing folder",
         [&] { EXPECT_FALSE(profiles.WriteString(missingFolderFile, u"Main", u"Skin", u"x")); },
         "WritePrivateProfileStringW", "\"Main\", \"Skin\", " + Quoted(missingFolderFile),
         ERROR_PATH_NOT_FOUND},
        {"file held open",
         [&] {
             const UniqueHandle held(CreateFileW(ToWide(busy).c_str(), GENERIC_READ, 0, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
             ASSERT_TRUE(held.Valid());
             EXPECT_FALSE(removal.RemoveFile(busy));
         },
         "DeleteFileW", Quoted(busy), ERROR_SHARING_VIOLATION},
        {"folder read as a file",
         [&] {
             std::vector<uint8_t> bytes;
             // Opening a folder as a file for reading is refused with ERROR_ACCESS_DENIED, and the
             // recorded arguments give the purpose after the path.
             EXPECT_EQ(fileSystem.ReadFileUpTo(scratch.Path(), bytes, 100),
                       FileReadStatus::OpenFailed);
         },
         "CreateFileW", Quoted(scratch.Path()) + ", for reading", ERROR_ACCESS_DENIED},
        {"payload", [&] { EXPECT_FALSE(payloads.Find(u"NOSUCHPAYLOAD", 999)); }, "FindResourceW",
         "999, \"NOSUCHPAYLOAD\"", ERROR_RESOURCE_DATA_NOT_FOUND},
        {"device list",
         [&] {
             std::vector<uint8_t> buffer(64);
             EXPECT_FALSE(
                 tree.GetDeviceProperty(invalidList, 0, DeviceProperty::kHardwareId, buffer).ok);
         },
         "SetupDiEnumDeviceInfo", ", index 0", ERROR_INVALID_HANDLE},
        {"timer on a window that is not there",
         [&] {
             WindowTimer timer(7, 250);
             // Start must throw and leave the timer stopped, while the recorded code is left open
             // by the case's 0.
             EXPECT_THROW(timer.Start(reinterpret_cast<HWND>(0x7FFF0)), std::runtime_error);
             EXPECT_FALSE(timer.Running());
         },
         "SetTimer", "0x7FFF0, id 7, 250 ms", 0},
        {"wave-in format",
         [&] {
             Win32WaveInput wave(nullptr);
             // A format of 0 bits per sample is refused by waveInOpen with WAVERR_BADFORMAT, an
             // MMRESULT rather than the last error, so the case gives its kind.
             EXPECT_FALSE(wave.Open(PcmFormat{1, 8000, 0, 1, 8000}));
         },
         "waveInOpen", "WAVE_MAPPER, 1 channels, 8000 Hz, 0 bits", WAVERR_BADFORMAT, "MMRESULT"},
        {"mixer", [&] { EXPECT_FALSE(audio.OpenMixer(999)); }, "mixerOpen", "index 999",
         MMSYSERR_BADDEVICEID, "MMRESULT"},
        {"system DLL",
         [&] {
             using Function = void(WINAPI*)();
             // Only the end of the recorded path is checked (the backslash, the name and its
             // closing quote), so the folder the lookup put before the name may be anything.
             EXPECT_FALSE(LoadedSystemFunction<Function>(L"no-such-tonedeck.dll", "Nothing"));
         },
         "LoadLibraryExW", "\\no-such-tonedeck.dll\"", ERROR_MOD_NOT_FOUND},
        {"capture endpoint",
         [&] { EXPECT_FALSE(audio.GetMute(u"{0.0.1.00000000}.{no-such-endpoint}")); },
         "IMMDeviceEnumerator::GetDevice", "\"{0.0.1.00000000}.{no-such-endpoint}\"",
         static_cast<DWORD>(E_INVALIDARG), "HRESULT"},
    };
    for (const Case& c : cases) {
        ForgetFailedCalls();
        c.fail();
        const FailedCall failure = LastFailure();
        EXPECT_EQ(failure.call, c.call) << c.what;
        EXPECT_NE(failure.arguments.find(c.argument), std::string::npos)
            << c.what << ": " << failure.arguments;
        // Every recorded failure needs a nonzero code, including in the cases that leave the exact
        // code open.
        EXPECT_NE(failure.error, 0u) << c.what;
        if (c.error) {
            EXPECT_EQ(failure.error, c.error) << c.what;
        }
        EXPECT_EQ(failure.text.rfind(std::string(c.call) + "(", 0), 0u) << failure.text;
        // The system's reason stands between the call and its code.
        const std::size_t reason = failure.text.find(") failed: ");
        // The last match is taken because the code follows the system's reason, so matching digits
        // inside that reason are not mistaken for it.
        const std::size_t code = failure.text.rfind(CodeText(failure.error, c.kind));
        if (reason == std::string::npos || code == std::string::npos) {
            ADD_FAILURE() << c.what << ": " << failure.text;
            continue;
        }
        // The system's reason must be more than three characters long: with ") failed: " at 20,
        // the reason starts at 30, and the code may start no earlier than 34.
        EXPECT_GT(code, reason + std::string(") failed: ").size() + 3) << failure.text;
    }
}

TEST(FailedCalls, EverydayAnswersAreNotRecorded) {
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    Win32FileSystem files;
    Win32FileRemoval removal;
    Win32ProfileStore profiles;
    Win32DeviceTree tree;
    ScratchFolder scratch;
    // The kept file makes the folder non-empty, so RemoveFolder fails in the third case.
    scratch.File(u"kept.ini");
    const Case cases[] = {
        {"reading a file that is not there",
         [&] {
             std::vector<uint8_t> bytes;
             EXPECT_EQ(files.ReadFileUpTo(scratch.Path() + u"\\absent.ini", bytes, 100),
                       FileReadStatus::OpenFailed);
         }},
        {"removing a file that is gone",
         [&] { EXPECT_FALSE(removal.RemoveFile(scratch.Path() + u"\\absent.ini")); }},
        {"removing a folder that still holds a file",
         [&] { EXPECT_FALSE(removal.RemoveFolder(scratch.Path())); }},
        {"a key of a profile that is not there",
         [&] {
             // A profile that does not exist answers with the fallback text, and that answer is
             // not a failure.
             EXPECT_EQ(profiles.GetString(scratch.Path() + u"\\absent.ini", u"Main", u"Skin",
                                          u"fallback", 64),
                       u"fallback");
         }},
        {"the end of a device listing",
         [&] {
             const DeviceList list = tree.OpenAllClassesList(Guid{}, true);
             ASSERT_TRUE(list);
             // Enumerates until the listing ends, which leaves index one past the last device,
             // where the property read reports ERROR_NO_MORE_ITEMS.
             uint32_t index = 0;
             while (tree.EnumDevice(list, index)) ++index;
             std::vector<uint8_t> buffer(4);
             EXPECT_EQ(
                 tree.GetDeviceProperty(list, index, DeviceProperty::kHardwareId, buffer).lastError,
                 static_cast<uint32_t>(ERROR_NO_MORE_ITEMS));
             tree.CloseList(list);
         }},
    };
    for (const Case& c : cases) {
        ForgetFailedCalls();
        c.ask();
        EXPECT_TRUE(RecentFailedCalls().empty()) << c.what << ": " << LastFailure().text;
    }
}

TEST(FailedCalls, TheSupportReportListsThemOldestFirst) {
    Win32AudioSystem audio;
    Win32ProfileStore profiles;
    // Clears the record first so that the two failures below are the only ones listed.
    ForgetFailedCalls();
    EXPECT_FALSE(audio.OpenMixer(999));
    EXPECT_FALSE(profiles.WriteString(u"C:\\no such tonedeck folder\\x.ini", u"A", u"B", u"C"));
    const auto calls = RecentFailedCalls();
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<std::u16string> listed = ProgramFacts(AudioConfig{}, u"").failedCalls;
    // The test program carries no version resource: the report's own look-up of it may follow.
    ASSERT_GE(listed.size(), 2u);
    // The report lists each failure's text, converted to UTF-16, in the order it was recorded.
    EXPECT_EQ(listed[0], Utf8ToU16(calls[0].text));
    EXPECT_EQ(listed[1], Utf8ToU16(calls[1].text));
    EXPECT_EQ(listed[0].rfind(u"mixerOpen(", 0), 0u) << U16ToUtf8(listed[0]);
    // The record is shared by every test in the process, so it is cleared again on the way out.
    ForgetFailedCalls();
}

TEST(FailedCalls, RecordingLeavesTheThreadsLastError) {
    // Codes the system has no text for: looking the text up fails and sets an error of its own.
    const std::function<void()> records[] = {
        [] { RecordFailedCall("Call", "", 0xDEAD); },
        [] { RecordFailedHresult("Call", "", static_cast<HRESULT>(0x88890004)); },
        [] { EXPECT_FALSE(MmSucceeded(0xDEAD, "Call", "")); },
    };
    for (const auto& record : records) {
        // A known error is set before each recording, so any change made while the text is looked
        // up would show.
        SetLastError(ERROR_SHARING_VIOLATION);
        record();
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    ForgetFailedCalls();
}

TEST(FailedCalls, OnlyTheNewestAreKept) {
    ForgetFailedCalls();
    // One hundred failures go into a record that keeps 64: the oldest 36 are dropped, so the first
    // kept has argument 37 and the last has 100.
    for (DWORD i = 1; i <= 100; ++i) RecordFailedCall("Call", std::to_string(i), 5);
    const auto calls = RecentFailedCalls();
    ASSERT_EQ(calls.size(), 64u);
    EXPECT_EQ(calls.front().arguments, "37");
    EXPECT_EQ(calls.back().arguments, "100");
    ForgetFailedCalls();
    EXPECT_TRUE(RecentFailedCalls().empty());
}

}  // namespace
}  // namespace tonedeck
