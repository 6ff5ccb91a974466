#pragma once
// One action per press of a hotkey. MOD_NOREPEAT is not honoured everywhere (Wine sends a
// WM_HOTKEY for each repeat of a held key), so a hotkey that fired is held back until its key is
// seen up again; where the key state cannot be read, until it has been quiet for a moment.

#include <cstdint>
#include <map>

namespace tonedeck {

class HotkeyRepeatFilter {
  public:
    // Longer than the keyboard's delay before its first repeat at the usual settings.
    static constexpr uint32_t kQuietMs = 600;

    // Whether hotkey `id` firing at `nowMs` (GetTickCount) is a new press to act on.
    bool Fired(int id, uint32_t nowMs);
    // The key of `id` as read now; only an up after a down counts as its release.
    void KeyState(int id, bool down);
    // Whether a key is still worth reading: one seen down, or one not yet quiet.
    bool Waiting(uint32_t nowMs);

  private:
    struct Held {
        uint32_t lastMs;  // its last WM_HOTKEY, repeats included
        bool seenDown;    // the key state can be read, and it was down
    };
    std::map<int, Held> held_;
};

}  // namespace tonedeck
