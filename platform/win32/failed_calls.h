#pragma once
// The Win32 calls that failed, with their arguments and the system's own text. The ports answer
// a plain false or nothing, as the logic above them wants; the reason stays here, for the
// Windows tests and for whoever debugs a machine. Shared by every thread of the process; the
// newest 64 are kept.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tonedeck {

struct FailedCall {
    std::string call;       // "RegCreateKeyExW"
    std::string arguments;  // what it was given, readable
    DWORD error = 0;        // the system error code, the HRESULT or the MMRESULT
    std::string text;       // "<call>(<arguments>) failed: <system text> (<code>)"
};

// Each leaves the thread's last error as it found it.
void RecordFailedCall(const char* call, const std::string& arguments, DWORD error);
// For calls that answer with their own code and text instead of the thread's last error.
void RecordFailedCall(const char* call, const std::string& arguments, DWORD code,
                      const std::string& reason);
// COM's answer, shown as "(HRESULT 0x80070005)".
void RecordFailedHresult(const char* call, const std::string& arguments, HRESULT result);
// SUCCEEDED(result), recording the failure.
inline bool HresultSucceeded(HRESULT result, const char* call, const std::string& arguments) {
    if (SUCCEEDED(result)) return true;
    RecordFailedHresult(call, arguments, result);
    return false;
}
// Records GetLastError() and throws it as ThrowLastError() would, for calls a window cannot do
// without.
[[noreturn]] void ThrowFailedCall(const char* call, const std::string& arguments);
// Records GetLastError() and returns `result` unchanged, for "return Checked(...)" forms.
template <typename Result>
Result RecordIfFailed(Result result, bool failed, const char* call, const std::string& arguments) {
    if (failed) RecordFailedCall(call, arguments, GetLastError());
    return result;
}

std::vector<FailedCall> RecentFailedCalls();
void ForgetFailedCalls();

// UTF-8 of a text, quoted, for the arguments.
std::string Quoted(const std::u16string& text);
// "0x1F", for handles, ids and flags.
std::string Hex(uint64_t value);

}  // namespace tonedeck
