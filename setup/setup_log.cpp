#include "setup/setup_log.h"

#include "common/text.h"
#include "common/user_file.h"

namespace tonedeck {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The trace's "\n" line ends as Notepad shows them.
std::string LogText(const std::u16string& line) {
    std::string text;
    for (const char c : U16ToUtf8(line)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

}  // namespace

SetupLog::SetupLog(SystemInfo& system, FileSystem& files, std::u16string path)
    : ForwardingSystemInfo(system), files_(files), path_(std::move(path)) {}

bool SetupLog::Start(const std::u16string& firstLine) {
    {
        const std::lock_guard<std::mutex> lock(guard_);
        text_ = kUtf8Mark + LogText(firstLine);
        if (Write()) return true;
        failed_ = true;
    }
    ForwardingSystemInfo::Trace(u"***** Log file cannot be written: " + path_ + u" *****\n");
    return false;
}

void SetupLog::Trace(const std::u16string& line) {
    ForwardingSystemInfo::Trace(line);
    const std::lock_guard<std::mutex> lock(guard_);
    if (failed_) return;
    text_ += LogText(line);
    failed_ = !Write();
}

bool SetupLog::Failed() const {
    const std::lock_guard<std::mutex> lock(guard_);
    return failed_;
}

// Only an earlier run's log is worth a copy: the first write keeps the file it replaces as
// <file>.bak, and after it this run's lines each replace their own shorter state with no copy
// (an empty backup name).
bool SetupLog::Write() {
    const std::vector<uint8_t> bytes(text_.begin(), text_.end());
    if (!started_) {
        started_ = !WriteUserFile(files_, path_, bytes);
        return started_;
    }
    const std::u16string temporary = TemporaryPathOf(path_);
    auto failure = files_.WriteFileThrough(temporary, bytes);
    if (!failure) failure = files_.SwapInFile(path_, temporary, u"");
    if (failure) files_.DiscardFile(temporary);
    return !failure;
}

}  // namespace tonedeck
