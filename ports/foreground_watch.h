#pragma once
// Which program's window is in front: told each time another window comes to the foreground,
// never asked for in a loop.

#include <functional>
#include <string>

namespace tonedeck {

class ForegroundWatch {
  public:
    // The full path of the foreground window's program; empty when Windows does not tell it
    // (a process of another user or with higher rights).
    using Changed = std::function<void(const std::u16string& imagePath)>;

    virtual ~ForegroundWatch() = default;
    // `changed` runs on the calling thread, from its message loop, for windows of other
    // programs only: first for the window in front when the watch starts (a program that stays
    // in front raises no event), then at each change. False when Windows refused the watch.
    virtual bool Start(Changed changed) = 0;
    virtual void Stop() = 0;
};

}  // namespace tonedeck
