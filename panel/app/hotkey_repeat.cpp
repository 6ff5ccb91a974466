/*
 * Keeps one entry per hotkey that fired. Fired lets a press through only when there is no entry,
 * or one that went quiet without being seen down. KeyState ends an entry at a release, and Waiting
 * drops entries that went quiet.
 */
#include "panel/app/hotkey_repeat.h"

namespace tonedeck {

namespace {

// Unsigned difference: right across the wrap of the tick count.
bool Quiet(uint32_t lastMs, uint32_t nowMs) {
    // For example, last 0xFFFFFF00 and now 0x200 differ by 768 after the wrap, which is past
    // kQuietMs.
    return nowMs - lastMs >= HotkeyRepeatFilter::kQuietMs;
}

}  // namespace

bool HotkeyRepeatFilter::Fired(int id, uint32_t nowMs) {
    if (auto found = held_.find(id); found != held_.end()) {
        Held& held = found->second;
        if (held.seenDown || !Quiet(held.lastMs, nowMs)) {
            // Each repeat moves the time on, so a key whose state cannot be read stays blocked
            // until its repeats stop for kQuietMs.
            held.lastMs = nowMs;
            return false;
        }
    }
    held_.insert_or_assign(id, Held{nowMs, false});
    return true;
}

void HotkeyRepeatFilter::KeyState(int id, bool down) {
    auto found = held_.find(id);
    if (found == held_.end()) return;
    if (down) {
        found->second.seenDown = true;
    } else if (found->second.seenDown) {
        held_.erase(found);
    }
}

bool HotkeyRepeatFilter::Waiting(uint32_t nowMs) {
    std::erase_if(held_, [nowMs](const auto& entry) {
        return !entry.second.seenDown && Quiet(entry.second.lastMs, nowMs);
    });
    return !held_.empty();
}

}  // namespace tonedeck
