// The one table of the main window's tags: which press waits for the device, which state each
// control shows, and that the window definition and the skin's picture table say the same.

#include "panel/window/control_table.h"

#include <gtest/gtest.h>

#include <set>

#include "common/text.h"
#include "panel/window/skin_keys.h"
#include "panel/window/window_definition.h"

namespace tonedeck {
namespace {

// The five pages the per-page loops below walk; a page left out of this list is not checked by
// them.
constexpr SettingsPage kPages[] = {SettingsPage::kEq, SettingsPage::k3D, SettingsPage::kEffect,
                                   SettingsPage::kMic, SettingsPage::kVirtual71};

// The first loop requires the tags that warn without the device to be exactly the listed set,
// counting only buttons that are not page tabs. The second requires every table entry to be
// unavailable without the device unless it acts without one, on each of the five pages.
TEST(ControlTable, WithoutTheDeviceExactlyTheListedButtonsWarn) {
    // A listed tag that ControlForTag does not know counts as no button, so it fails just as a
    // listed button that does not warn would.
    const std::set<int> warn = {2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16,
                                17, 18, 19, 20, 21, 22, 47, 48, 51, 52, 53};
    PanelState absent;
    absent.devicePresent = false;
    // Only tags 0 to 140 are compared with the list; a warning button with a higher tag would not
    // be caught by this loop.
    for (int tag = 0; tag <= 140; ++tag) {
        const TaggedControl* control = ControlForTag(tag);
        // The null check comes first because ControlForTag gives null for a tag the table lacks,
        // and `kind` must not be read through it.
        const bool button = control && IsButton(control->kind) && control->kind != TagKind::PageTab;
        // Both sides are bools, so the check fails in both directions: a listed tag that does not
        // warn, and a warning button that is not listed.
        EXPECT_EQ(button && control->withoutDevice == WithoutDevice::Warns, warn.count(tag) == 1)
            << tag;
    }
    // Everything that waits for the device shows unavailable without it, on every page.
    for (const TaggedControl& control : ControlTable()) {
        for (SettingsPage page : kPages) {
            // Acts must give available and any other withoutDevice value must give unavailable, so
            // a new value added to the enum shows as unavailable here.
            EXPECT_EQ(StateOf(control, absent, page).available,
                      control.withoutDevice == WithoutDevice::Acts)
                << control.tag;
        }
    }
}

// With the device present, sync must be available on the equalizer and 3D pages and unavailable on
// the other three.
TEST(ControlTable, SyncActsOnlyWithTheDeviceOnTheEqualizerAnd3DPages) {
    const TaggedControl& sync = *ControlForTag(tags::kSync);
    PanelState present;
    present.devicePresent = true;
    for (SettingsPage page : kPages) {
        const bool expected = page == SettingsPage::kEq || page == SettingsPage::k3D;
        // The page is streamed as its number so a failure says which page it was.
        EXPECT_EQ(StateOf(sync, present, page).available, expected) << static_cast<int>(page);
    }
}

// For each case only its field is set, and every listed switch is checked: those bound to that
// field show on with picture 1, all others off with picture 0.
TEST(ControlTable, EachSwitchShowsItsOwnState) {
    struct Case {
        int tag;
        // Member pointer to the PanelState flag the switch reflects; both 3D switches point at
        // d3Enable, so they must light together.
        bool PanelState::*field;
    };
    const Case cases[] = {
        {tags::kEqEnable, &PanelState::eqEnable},
        {tags::k3DEnable, &PanelState::d3Enable},
        {tags::k3DEnableOn3DPage, &PanelState::d3Enable},
        {tags::kFbm, &PanelState::fbm},
        {tags::kMicBoost, &PanelState::micBoost},
        {tags::kMicMute, &PanelState::micMute},
        {tags::kListen, &PanelState::listen},
        {tags::kVirtualEnable, &PanelState::virtualEnable},
        {tags::kRotateClockwise, &PanelState::rotateClockwise},
        {tags::kRotateCounterclockwise, &PanelState::rotateCounterclockwise},
        {tags::kLed, &PanelState::ledOn},
        {tags::kSync, &PanelState::syncToDevice},
    };
    for (const Case& c : cases) {
        PanelState off;
        // Clears every listed field, so `off` has all these flags false whatever PanelState starts
        // them at.
        for (const Case& other : cases) off.*other.field = false;
        PanelState on = off;
        on.*c.field = true;
        for (const Case& other : cases) {
            const TaggedControl& control = *ControlForTag(other.tag);
            // Member pointers are compared, not tags: for the k3DEnable case, k3DEnableOn3DPage
            // has the same field and must also show on with picture 1.
            const bool same = other.field == c.field;
            EXPECT_EQ(StateOf(control, on, SettingsPage::kEq).on, same)
                << c.tag << " " << other.tag;
            EXPECT_EQ(StateOf(control, on, SettingsPage::kEq).picture, same ? 1u : 0u);
            // With all listed flags false, no switch may show on.
            EXPECT_FALSE(StateOf(control, off, SettingsPage::kEq).on) << other.tag;
        }
    }
}

// Radios must be on only for the chosen preset or effect number, page tabs only on the page they
// open, and the link cycles must carry their mode in picture and value.
TEST(ControlTable, ChoicesShowTheirNumberAndLinkButtonsTheirMode) {
    PanelState state;
    // The preset and effect numbers differ, so a radio that read the other group's number would
    // fail.
    state.currentPreset = 3;
    state.currentEffect = 5;
    for (const TaggedControl& control : ControlTable()) {
        if (control.kind == TagKind::Radio) {
            // Every radio outside the Preset group is checked against the effect number, so with
            // these values only effect index 5 and preset index 3 may be on.
            const int chosen = control.group == ControlGroup::Preset ? 3 : 5;
            EXPECT_EQ(StateOf(control, state, SettingsPage::kEq).on, control.index == chosen)
                << control.tag;
        }
        if (control.kind == TagKind::PageTab) {
            for (SettingsPage page : kPages) {
                // A tab is on exactly when the page passed in is the one it opens.
                EXPECT_EQ(StateOf(control, state, page).on, OpensPage(control) == page);
            }
        }
    }
    // Ties the numbers to named tags: StoneGallery must be effect 5 and kPreset3 must be preset 3.
    EXPECT_TRUE(StateOf(*ControlForTag(tags::kEffectStoneGallery), state, SettingsPage::kEq).on);
    EXPECT_TRUE(StateOf(*ControlForTag(tags::kPreset3), state, SettingsPage::kEq).on);
    EXPECT_EQ(OpensPage(*ControlForTag(tags::kPageVirtual)), SettingsPage::kVirtual71);
    // Not chosen yet (-1) and independent (0) show the same picture.
    const TaggedControl& alpha = *ControlForTag(tags::kAlphaLink);
    const TaggedControl& beta = *ControlForTag(tags::kBetaLink);
    // Traced: modes 1 and 2 give pictures 1 and 2, while -1, 0 and 7 all give picture 0. `value`
    // keeps the raw mode, -1 and 7 included.
    for (int mode : {-1, 0, 1, 2, 7}) {
        state.alphaLinkMode = mode;
        // Beta stays at 1 throughout, so alpha's mode must not change beta's picture.
        state.betaLinkMode = 1;
        const std::size_t picture = mode == 1 || mode == 2 ? static_cast<std::size_t>(mode) : 0;
        EXPECT_EQ(StateOf(alpha, state, SettingsPage::k3D).picture, picture) << mode;
        EXPECT_EQ(StateOf(alpha, state, SettingsPage::k3D).value, mode);
        EXPECT_EQ(StateOf(beta, state, SettingsPage::k3D).picture, 1u);
    }
}

// Each numbered set must be reachable through ControlIn by group, index and kind. The entry found
// must carry that index, be the same object ControlForTag returns, and have a tag no other index
// has. The index one past the end must throw.
TEST(ControlTable, NumberedSetsAreFoundByTheirNumber) {
    struct Case {
        ControlGroup group;
        TagKind kind;
        int first;
        int count;
    };
    // Presets and effects count from 1, the rest from 0. EqBand appears twice because a band's
    // knob and its bar are separate entries, told apart by kind.
    const Case cases[] = {
        {ControlGroup::Preset, TagKind::Radio, 1, 4},
        {ControlGroup::Effect, TagKind::Radio, 1, 5},
        {ControlGroup::Page, TagKind::PageTab, 0, 5},
        {ControlGroup::EqBand, TagKind::Knob, 0, 5},
        {ControlGroup::EqBand, TagKind::Bar, 0, 5},
        {ControlGroup::Sound3D, TagKind::Knob, 0, 4},
        {ControlGroup::Speaker, TagKind::Speaker, 0, 8},
        {ControlGroup::Link, TagKind::Cycle, 0, 2},
    };
    for (const Case& c : cases) {
        std::set<int> tagsSeen;
        for (int index = c.first; index < c.first + c.count; ++index) {
            const TaggedControl& control = ControlIn(c.group, index, c.kind);
            EXPECT_EQ(control.index, index);
            // Compares addresses, so both lookups must return the one entry in the table.
            EXPECT_EQ(ControlForTag(control.tag), &control);
            tagsSeen.insert(control.tag);
        }
        // If two indexes gave the same control, the set would hold fewer tags than `count`.
        EXPECT_EQ(tagsSeen.size(), static_cast<std::size_t>(c.count));
        // Asking for the first index past the set must throw std::logic_error rather than return
        // some other control.
        EXPECT_THROW(ControlIn(c.group, c.first + c.count, c.kind), std::logic_error);
    }
}

// The window definition carries every tag the table names, on the page the table says, and the
// names and tracks the table points at.
TEST(ControlTable, AgreesWithTheWindowDefinition) {
    // Both lookups take the definition as built by MainWindowDefinition; the notebook's children
    // are the pages.
    const ControlModel controls = MainWindowDefinition();
    const ControlId notebook = controls.Get(u"BackNotebook");
    const std::vector<ControlId> pages = controls.Children(notebook);
    // Climbs parents from the control until it reaches a child of BackNotebook, and takes that
    // child's position as the SettingsPage. So the notebook's child order must follow the enum's
    // order. A control outside the notebook gives nullopt, which must match a table entry with no
    // page.
    auto pageOf = [&](ControlId id) -> std::optional<SettingsPage> {
        for (std::optional<ControlId> at = id; at; at = controls[*at].parent) {
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (pages[i] == *at) return static_cast<SettingsPage>(i);
            }
        }
        return std::nullopt;
    };
    for (const TaggedControl& control : ControlTable()) {
        SCOPED_TRACE(control.tag);
        // The close control's image is looked up by the name CloseImage; every other control uses
        // the last image carrying its tag, as in the skin test below.
        auto image = control.tag == tags::kClose ? controls.Find(u"CloseImage")
                                                 : controls.LastImageWithTag(control.tag);
        auto label = controls.LastLabelWithTag(control.tag);
        // Stops this entry's checks, since pageOf needs an image or a label to start from.
        ASSERT_TRUE(image || label);
        // When both exist, the image decides the page.
        EXPECT_EQ(pageOf(image ? *image : *label), control.page);
        // An entry has pictures exactly when the window has an image for it and it is not a knob,
        // bar, speaker or sync toggle. Those four kinds keep pictures[0] empty even when they have
        // an image.
        EXPECT_EQ(!control.pictures[0].empty(),
                  image.has_value() && control.kind != TagKind::Knob &&
                      control.kind != TagKind::Bar && control.kind != TagKind::Speaker &&
                      control.kind != TagKind::SyncToggle);
        if (!control.nameLabel.empty()) {
            EXPECT_TRUE(controls.Find(control.nameLabel));
        }
        // Only knobs have a track, and a named track must exist in the definition.
        EXPECT_EQ(!control.track.empty(), control.kind == TagKind::Knob);
        if (!control.track.empty()) {
            EXPECT_TRUE(controls.Find(control.track));
        }
    }
    // And no tagged picture is left out of the table.
    for (ControlId id = 0; id < controls.size(); ++id) {
        // Tag 0 counts as untagged, so only images with a nonzero tag must appear in the table.
        if (controls[id].kind == ControlKind::Image && controls[id].tag != 0) {
            EXPECT_NE(ControlForTag(controls[id].tag), nullptr) << U16ToUtf8(controls[id].name);
        }
    }
}

// The skin's picture table lists each button's pictures once more, by control name, for the
// order a skin is applied in; it must name the same keys the presses use, and let the state pick
// exactly for the buttons that show one.
TEST(ControlTable, AgreesWithTheSkinPictureTable) {
    const ControlModel controls = MainWindowDefinition();
    std::set<int> covered;
    for (const SkinPicture& picture : SkinPictures()) {
        // The tag is read from the control the skin entry names; it may be 0, or missing from the
        // table, which leaves `control` null.
        const int tag = controls[controls.Get(picture.control)].tag;
        const TaggedControl* control = ControlForTag(tag);
        // A skin entry is a button's picture when its tag has table pictures. For kClose only the
        // entry on CloseImage counts; another picture carrying that tag is handled like a
        // non-button.
        const bool button = control && !control->pictures[0].empty() &&
                            (tag != tags::kClose || picture.control == u"CloseImage");
        SCOPED_TRACE(U16ToUtf8(picture.control));
        // Only switches, radios and cycles pick their picture from state. The rule must be
        // ShowsState for exactly these, and not for any other entry, non-buttons included.
        const bool showsState =
            button && (control->kind == TagKind::Switch || control->kind == TagKind::Radio ||
                       control->kind == TagKind::Cycle);
        EXPECT_EQ(picture.rule == PictureRule::ShowsState, showsState);
        // For a non-button, the rule check above is the only check.
        if (!button) continue;
        covered.insert(tag);
        EXPECT_EQ(picture.section, control->section);
        // Empty slots in the table's pictures are skipped, so the skin entry must list the
        // non-empty keys in the table's order.
        std::vector<std::u16string_view> keys;
        for (auto key : control->pictures) {
            if (!key.empty()) keys.push_back(key);
        }
        EXPECT_EQ(picture.keys, keys);
        // The picture a press changes is the one the skin paints.
        const auto image =
            tag == tags::kClose ? controls.Find(u"CloseImage") : controls.LastImageWithTag(tag);
        ASSERT_TRUE(image);
        // The skin must paint the same image a press finds: CloseImage for close, the last image
        // with the tag for the rest.
        EXPECT_EQ(controls[*image].name, picture.control);
    }
    // In the other direction, each table entry with pictures must have been matched by at least
    // one skin entry.
    for (const TaggedControl& control : ControlTable()) {
        if (!control.pictures[0].empty()) {
            EXPECT_EQ(covered.count(control.tag), 1u) << control.tag;
        }
    }
    // Every picture key the table names is a key of the skin file.
    for (const TaggedControl& control : ControlTable()) {
        for (auto key : control.pictures) {
            if (!key.empty()) {
                // Each key is looked up in the control's own section of the skin file.
                EXPECT_TRUE(SkinImageSlot(control.section, key)) << U16ToUtf8(key);
            }
        }
    }
}

}  // namespace
}  // namespace tonedeck
