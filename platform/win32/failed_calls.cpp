/*
 * Keeps a bounded log of failed Win32, COM and WinMM calls, guarded by a mutex, with each entry
 * holding a readable line built from the call, its arguments and the system's text. Every recorder
 * ends in the four-argument RecordFailedCall, which appends under the lock and drops the oldest
 * entry past 64; the others only shape the reason first. A KeepLastError guard in each recorder
 * puts the thread's last error back, since building the text may change it. Readers get a copy of
 * the log and so never hold the lock.
 */
#include "platform/win32/failed_calls.h"

#include <deque>
#include <mutex>
#include <stdexcept>

#include "common/text.h"
#include "platform/win32/win32_errors.h"

namespace tonedeck {

namespace {

constexpr std::size_t kKept = 64;

std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

std::deque<FailedCall>& Calls() {
    static std::deque<FailedCall> calls;
    return calls;
}

// Recording leaves the thread's last error as the failed call left it, for callers that read it.
class KeepLastError {
  public:
    KeepLastError() : error_(GetLastError()) {}
    ~KeepLastError() { SetLastError(error_); }
    KeepLastError(const KeepLastError&) = delete;
    KeepLastError& operator=(const KeepLastError&) = delete;

  private:
    DWORD error_;
};

}  // namespace

void RecordFailedCall(const char* call, const std::string& arguments, DWORD error) {
    const KeepLastError kept;
    RecordFailedCall(call, arguments, error, SystemErrorText(error));
}

void RecordFailedCall(const char* call, const std::string& arguments, DWORD code,
                      const std::string& reason) {
    const KeepLastError kept;
    FailedCall failed{call, arguments, code,
                      std::string(call) + "(" + arguments + ") failed: " + reason};
    const std::lock_guard<std::mutex> lock(Guard());
    Calls().push_back(std::move(failed));
    // One push makes the size at most kKept plus one, so a single pop keeps the newest 64.
    if (Calls().size() > kKept) Calls().pop_front();
}

void RecordFailedHresult(const char* call, const std::string& arguments, HRESULT result) {
    const KeepLastError kept;
    const DWORD code = static_cast<DWORD>(result);
    // The system's text carries the code in decimal, which says little for an HRESULT.
    std::string reason = SystemErrorText(code);
    // Example: 0x80070005 is 2147942405 in decimal, so a " (2147942405)" found in the text is cut
    // from there on, and " (HRESULT 0x80070005)" is appended instead.
    const std::size_t decimal = reason.rfind(" (" + std::to_string(code) + ")");
    if (decimal != std::string::npos) reason.erase(decimal);
    reason += (reason.empty() ? "(HRESULT " : " (HRESULT ") + Hex(code) + ")";
    RecordFailedCall(call, arguments, code, reason);
}

void ThrowFailedCall(const char* call, const std::string& arguments) {
    // Read first, so the thrown message names the same code the log records.
    const DWORD error = GetLastError();
    RecordFailedCall(call, arguments, error);
    throw std::runtime_error(std::string(call) + " failed: " + SystemErrorText(error));
}

std::vector<FailedCall> RecentFailedCalls() {
    const std::lock_guard<std::mutex> lock(Guard());
    return {Calls().begin(), Calls().end()};
}

void ForgetFailedCalls() {
    const std::lock_guard<std::mutex> lock(Guard());
    Calls().clear();
}

std::string Quoted(const std::u16string& text) { return "\"" + U16ToUtf8(text) + "\""; }

std::string Hex(uint64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value);
    return "0x" + digits;
}

}  // namespace tonedeck
