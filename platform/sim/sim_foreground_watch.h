#pragma once
// The foreground as a test moves it.

#include <string>

#include "ports/foreground_watch.h"

namespace tonedeck {

class SimForegroundWatch : public ForegroundWatch {
  public:
    bool Start(Changed changed) override {
        changed_ = std::move(changed);
        if (!front.empty()) changed_(front);
        return true;
    }
    void Stop() override { changed_ = nullptr; }
    bool Watching() const { return static_cast<bool>(changed_); }
    // A window of the program at `imagePath` came to the front.
    void Bring(const std::u16string& imagePath) {
        front = imagePath;
        if (changed_) changed_(imagePath);
    }

    // The program in front; empty for none, or the panel's own window.
    std::u16string front;

  private:
    Changed changed_;
};

}  // namespace tonedeck
