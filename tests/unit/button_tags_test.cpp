// The one table of the main window's tags: which press waits for the device, which state a switch
// shows and flips, and each preset's, effect's and page's number.

#include "panel/window/button_tags.h"

#include <gtest/gtest.h>

#include <set>

namespace tonedeck {
namespace {

// Every tag from 0 to 140 is tried. The 22 listed tags must lock and every other tag must not.
TEST(ButtonTags, ExactlyTheListedButtonsWaitForTheDevice) {
    const std::set<int> locked = {2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                  16, 17, 18, 19, 20, 21, 22, 47, 48, 51, 52};
    for (int tag = 0; tag <= 140; ++tag) {
        EXPECT_EQ(LockedWithoutDevice(tag), locked.count(tag) == 1) << tag;
    }
}

TEST(ButtonTags, EachSwitchShowsItsOwnState) {
    struct Case {
        int tag;
        // A pointer to the PanelState field that this switch's flag must read.
        bool PanelState::*field;
    };
    const Case cases[] = {
        {tags::kEqEnable, &PanelState::eqEnable},
        {tags::k3DEnable, &PanelState::d3Enable},
        {tags::kFbm, &PanelState::fbm},
        {tags::kMicBoost, &PanelState::micBoost},
        {tags::kMicMute, &PanelState::micMute},
        {tags::kVirtualEnable, &PanelState::virtualEnable},
        {tags::kRotateClockwise, &PanelState::rotateClockwise},
        {tags::kRotateCounterclockwise, &PanelState::rotateCounterclockwise},
        {tags::kLed, &PanelState::ledOn},
    };
    for (const Case& c : cases) {
        const ButtonTag* button = ButtonForTag(c.tag);
        ASSERT_NE(button, nullptr) << c.tag;
        EXPECT_EQ(button->kind, ButtonKind::Switch) << c.tag;
        PanelState off;
        // Only the listed fields are cleared; the rest of PanelState keeps its default values.
        for (const Case& other : cases) off.*other.field = false;
        PanelState on = off;
        on.*c.field = true;
        EXPECT_TRUE(FlagOn(button->flag, on)) << c.tag;
        EXPECT_FALSE(FlagOn(button->flag, off)) << c.tag;
        // A state with one switch on must read as off for every other switch's flag, so no two
        // flags share a field.
        for (const Case& other : cases) {
            if (other.tag != c.tag) {
                EXPECT_FALSE(FlagOn(ButtonForTag(other.tag)->flag, on)) << c.tag;
            }
        }
    }
}

TEST(ButtonTags, PresetsEffectsAndPagesCountFromTheirFirst) {
    for (int preset = 1; preset <= 4; ++preset) {
        // Presets and effects count from 1; the page tabs count from 0 starting at kPageEq.
        EXPECT_EQ(ButtonForTag(tags::kPreset1 + preset - 1)->index, preset);
    }
    for (int effect = 1; effect <= 5; ++effect) {
        EXPECT_EQ(ButtonForTag(tags::kEffectNone + effect - 1)->index, effect);
    }
    for (int page = 0; page <= 4; ++page) {
        EXPECT_EQ(ButtonForTag(tags::kPageEq + page)->index, page);
        EXPECT_EQ(ButtonForTag(tags::kPageEq + page)->kind, ButtonKind::PageTab);
    }
    // The last tag of each group is checked by name, so the tables' ends are covered as well as
    // their arithmetic.
    EXPECT_EQ(ButtonForTag(tags::kPageVirtual)->index, 4);
    EXPECT_EQ(ButtonForTag(tags::kEffectStoneGallery)->index, 5);
    EXPECT_EQ(ButtonForTag(tags::kPreset4)->index, 4);
}

}  // namespace
}  // namespace tonedeck
