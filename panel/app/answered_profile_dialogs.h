#pragma once
// The profile dialogs with an open dialog that can be answered in advance: "/load FILE" presses
// the Load button as a click does, and the dialog that press opens takes FILE without showing.

#include <optional>
#include <string>
#include <utility>

#include "panel/settings/sound_profiles.h"

namespace tonedeck {

class AnsweredProfileDialogs : public ProfileDialogs {
  public:
    explicit AnsweredProfileDialogs(ProfileDialogs& shown) : shown_(shown) {}

    // The next open dialog answers `path`.
    void AnswerNextOpen(std::u16string path) { answer_ = std::move(path); }
    // True when the answer was taken since AnswerNextOpen; forgets it either way.
    bool AnswerTaken() {
        const bool taken = !answer_;
        answer_.reset();
        return taken;
    }

    std::optional<std::u16string> RunSaveDialog(const std::u16string& initialFolder) override {
        return shown_.RunSaveDialog(initialFolder);
    }
    std::optional<std::u16string> RunOpenDialog(const std::u16string& initialFolder) override {
        if (!answer_) return shown_.RunOpenDialog(initialFolder);
        return std::exchange(answer_, std::nullopt);
    }

  private:
    ProfileDialogs& shown_;
    std::optional<std::u16string> answer_;
};

}  // namespace tonedeck
