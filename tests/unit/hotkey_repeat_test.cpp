// A held hotkey acts once: repeats of its WM_HOTKEY are dropped until its key is seen up, or,
// where the key state cannot be read, until the hotkey has been quiet for a moment.

#include "panel/app/hotkey_repeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace tonedeck {
namespace {

struct Step {
    enum Kind { Fire, Down, Up } kind;
    int id;
    uint32_t ms = 0;    // for Fire
    bool acts = false;  // for Fire: whether the press is acted on
};

struct Story {
    const char* name;
    std::vector<Step> steps;
};

constexpr uint32_t kQuiet = HotkeyRepeatFilter::kQuietMs;

TEST(HotkeyRepeat, OneActionPerPress) {
    const Story stories[] = {
        {"held 1.2 s, repeating from 500 ms every 33 ms, acts once",
         {{Step::Fire, 1, 0, true},
          {Step::Down, 1},
          {Step::Fire, 1, 500},
          {Step::Down, 1},
          {Step::Fire, 1, 533},
          {Step::Fire, 1, 1166},
          {Step::Down, 1},
          {Step::Fire, 1, 1199},
          {Step::Up, 1},
          {Step::Fire, 1, 1250, true}}},
        {"pressed again at once after its release",
         {{Step::Fire, 1, 0, true}, {Step::Down, 1}, {Step::Up, 1}, {Step::Fire, 1, 40, true}}},
        {"held longer than the quiet time still acts once while its key is down",
         {{Step::Fire, 1, 0, true},
          {Step::Down, 1},
          {Step::Fire, 1, 5 * kQuiet},
          {Step::Fire, 1, 10 * kQuiet}}},
        {"another hotkey is not held back by the held one",
         {{Step::Fire, 1, 0, true},
          {Step::Down, 1},
          {Step::Fire, 2, 10, true},
          {Step::Down, 2},
          {Step::Up, 2},
          {Step::Fire, 1, 700},
          {Step::Fire, 2, 720, true}}},
        {"key state never readable: repeats close together are dropped, a pause lets it act",
         {{Step::Fire, 1, 0, true},
          {Step::Up, 1},
          {Step::Fire, 1, 500},
          {Step::Up, 1},
          {Step::Fire, 1, 500 + kQuiet - 1},
          {Step::Fire, 1, 2 * 500 + 2 * kQuiet, true}}},
        {"the tick count wraps while the key is unreadable",
         {{Step::Fire, 1, 0xFFFFFF00u, true},
          {Step::Fire, 1, 0x00000010u},
          {Step::Fire, 1, 0x00000010u + kQuiet, true}}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        HotkeyRepeatFilter filter;
        for (std::size_t i = 0; i < story.steps.size(); ++i) {
            const Step& step = story.steps[i];
            SCOPED_TRACE(i);
            if (step.kind == Step::Fire) {
                EXPECT_EQ(filter.Fired(step.id, step.ms), step.acts);
            } else {
                filter.KeyState(step.id, step.kind == Step::Down);
            }
        }
    }
}

// The key is read on a timer only while it can still matter.
TEST(HotkeyRepeat, KeysAreReadOnlyWhileOneIsHeldOrNotYetQuiet) {
    HotkeyRepeatFilter filter;
    EXPECT_FALSE(filter.Waiting(0));
    filter.Fired(1, 0);
    EXPECT_TRUE(filter.Waiting(0));
    filter.KeyState(1, false);  // unreadable so far
    EXPECT_TRUE(filter.Waiting(kQuiet - 1));
    EXPECT_FALSE(filter.Waiting(kQuiet));

    filter.Fired(2, 1000);
    filter.KeyState(2, true);
    EXPECT_TRUE(filter.Waiting(1000 + 10 * kQuiet));
    filter.KeyState(2, false);
    EXPECT_FALSE(filter.Waiting(1000 + 10 * kQuiet));
}

}  // namespace
}  // namespace tonedeck
