#include "platform/win32/failed_calls.h"

#include <deque>
#include <mutex>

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

}  // namespace

void RecordFailedCall(const char* call, const std::string& arguments, DWORD error) {
    FailedCall failed{call, arguments, error,
                      std::string(call) + "(" + arguments + ") failed: " + SystemErrorText(error)};
    const std::lock_guard<std::mutex> lock(Guard());
    Calls().push_back(std::move(failed));
    if (Calls().size() > kKept) Calls().pop_front();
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

}  // namespace tonedeck
