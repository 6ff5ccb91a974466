#pragma once
// /log=<file>: the installer's trace lines, also kept in a file an administrator can read.

#include <mutex>
#include <string>

#include "ports/file_system.h"
#include "setup/system_facts.h"

namespace tonedeck {

class SetupLog : public ForwardingSystemInfo {
  public:
    SetupLog(SystemInfo& system, FileSystem& files, std::u16string path);

    // Creates the file with its first line; false (and the reason traced) when it cannot be.
    // The log an earlier run left there is kept as <file>.bak.
    bool Start(const std::u16string& firstLine);
    // Every line goes to the debugger as before and into the file, which is written whole
    // each time, so what an ended run leaves is always complete up to its last line.
    void Trace(const std::u16string& line) override;
    // A write failed since Start: the log is not whole.
    bool Failed() const;

  private:
    bool Write();

    FileSystem& files_;
    std::u16string path_;
    mutable std::mutex guard_;  // the install worker and the window thread both trace
    std::string text_;          // UTF-8, CRLF line ends
    bool failed_ = false;
    bool started_ = false;  // the first write, which keeps an earlier run's log, is done
};

}  // namespace tonedeck
