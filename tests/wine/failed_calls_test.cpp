// The real adapters keep the reason of every failed call: the call, what it was given and the
// system's own text, where their ports answer only false or nothing.

#include "platform/win32/failed_calls.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "platform/win32/win32_file_operations.h"
#include "platform/win32/win32_hid_bus.h"
#include "platform/win32/win32_io_control.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"

namespace tonedeck {
namespace {

FailedCall LastFailure() {
    const auto calls = RecentFailedCalls();
    return calls.empty() ? FailedCall{} : calls.back();
}

TEST(FailedCalls, EachAdapterRecordsTheCallItsArgumentsAndTheSystemText) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* call;
        const char* argument;
        DWORD error;
    };
    Win32Registry registry;
    Win32FileOperations files;
    Win32Processes processes;
    Win32IoControl io;
    Win32HidBus hid;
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
    };
    for (const Case& c : cases) {
        ForgetFailedCalls();
        c.fail();
        const FailedCall failure = LastFailure();
        EXPECT_EQ(failure.call, c.call) << c.what;
        EXPECT_NE(failure.arguments.find(c.argument), std::string::npos)
            << c.what << ": " << failure.arguments;
        EXPECT_EQ(failure.error, c.error) << c.what;
        EXPECT_EQ(failure.text.rfind(std::string(c.call) + "(", 0), 0u) << failure.text;
        EXPECT_NE(failure.text.find(") failed: "), std::string::npos) << failure.text;
        EXPECT_NE(failure.text.find("(" + std::to_string(c.error) + ")"), std::string::npos)
            << failure.text;
    }
}

TEST(FailedCalls, OnlyTheNewestAreKept) {
    ForgetFailedCalls();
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
