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

// Only an earlier run's log is worth a copy: this run's lines each replace their own shorter
// state.
bool SetupLog::Write() {
    const PreviousCopy previous = started_ ? PreviousCopy::kDrop : PreviousCopy::kKeep;
    const bool written =
        !WriteUserFile(files_, path_, std::vector<uint8_t>(text_.begin(), text_.end()), previous);
    started_ = started_ || written;
    return written;
}

}  // namespace tonedeck
