// The 3D switch on the 3D page is the equalizer page's 3D switch: one state, one press, one
// picture, and both reachable by keyboard and screen reader.

#include <gtest/gtest.h>

#include "panel/window/focus_order.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;

// A world with the panel already constructed; the destructor runs OnExit so each world shuts down
// through the panel.
struct Started : PanelWorld {
    Started() { Panel().Construct(); }
    ~Started() { panel->OnExit(); }
    // The traffic a click on `button`, shown on its page, sends.
    std::vector<test::TrafficEvent> ClickOnPage(std::u16string_view page,
                                                std::u16string_view button) {
        // The page is opened first and the timeline cleared afterwards, so the page change's own
        // traffic stays out of the result.
        Click(page);
        timeline.clear();
        Click(button);
        return timeline;
    }
    // Reads the checked mark of the tray menu's 3D action. If no such item exists, the test fails
    // instead of counting it as unchecked.
    bool TrayChecked() {
        for (const QuickMenuItem& item : Panel().QuickMenu()) {
            if (item.kind == QuickMenuItem::Kind::Action && item.action == QuickAction::Sound3D) {
                return item.checked;
            }
        }
        ADD_FAILURE() << "no 3D item in the tray menu";
        return false;
    }
    std::optional<AccessibleElement> Element(std::u16string_view name) {
        // Pairs a control with its accessible element by index, which relies on AccessibleControls
        // following FocusOrder's order. A name outside the focus order gives nullopt.
        const auto order = FocusOrder(Panel().Window().Controls());
        const auto elements = Panel().AccessibleControls();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (Panel().Window().Controls()[order[i].control].name == name) return elements[i];
        }
        return std::nullopt;
    }
};

// Events must match in order on kind, bytes and code; any other TrafficEvent field is not
// compared.
bool SameTraffic(const std::vector<test::TrafficEvent>& a,
                 const std::vector<test::TrafficEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].bytes != b[i].bytes || a[i].code != b[i].code) {
            return false;
        }
    }
    return true;
}

// True when the control's picture path ends with a backslash followed by the entry's file name.
// With file name b.bmp, a path ending in \ab.bmp fails because the character before is 'a'. An
// empty file name never matches.
bool Shows(const Control& image, const SkinImageEntry& entry) {
    const std::u16string& picture = image.picture;
    return !entry.fileName.empty() && picture.size() > entry.fileName.size() &&
           picture.compare(picture.size() - entry.fileName.size(), entry.fileName.size(),
                           entry.fileName) == 0 &&
           picture[picture.size() - entry.fileName.size() - 1] == u'\\';
}

TEST(ThreeDPageSwitch, AClickSendsWhatTheEqualizerPagesSwitchSendsAndBothShowTheState) {
    // Two separate worlds, one clicked only on the equalizer page's switch and one only on the 3D
    // page's switch. The first pass turns 3D on and the second turns it off, so both worlds must
    // start with 3D off.
    Started eqPage, d3Page;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "turning on" : "turning off");
        const auto eqTraffic = eqPage.ClickOnPage(u"PageEQLabel", u"EQ3DENImage");
        const auto d3Traffic = d3Page.ClickOnPage(u"Page3DLabel", u"D33DENImage");
        EXPECT_FALSE(d3Traffic.empty());
        // Both clicks must send the same events, and at least one; two clicks that sent nothing
        // would otherwise pass.
        EXPECT_TRUE(SameTraffic(d3Traffic, eqTraffic));
        EXPECT_EQ(d3Page.Panel().Settings().d3Enable, on);
        EXPECT_EQ(d3Page.TrayChecked(), on);
        // The simulated firmware must end with the same value in this register in both worlds, not
        // only receive the same traffic.
        EXPECT_EQ(d3Page.firmware().Register(394), eqPage.firmware().Register(394));

        // Each page's picture, in the world where the other page's switch was clicked.
        for (Started* world : {&eqPage, &d3Page}) {
            // Down is the picture for on and Up for off; each switch's entry is looked up in its
            // own page's skin section.
            const std::u16string suffix = on ? u"ImageDown" : u"ImageUp";
            const SkinSettings& skin = world->Panel().Window().Skin();
            EXPECT_TRUE(Shows(world->At(u"EQ3DENImage"), skin.Entry(u"EQ", u"EQ3DEN" + suffix)));
            EXPECT_TRUE(Shows(world->At(u"D33DENImage"), skin.Entry(u"3D", u"D33DEN" + suffix)));
            // The 3D page is shown before the switch's element is read, so both worlds are checked
            // on the page that holds it.
            world->Click(u"Page3DLabel");
            const auto element = world->Element(u"D33DENImage");
            ASSERT_TRUE(element) << "in the focus order and the reader's list";
            EXPECT_EQ(element->role, AccessibleRole::CheckButton);
            EXPECT_EQ(element->checked, on);
            EXPECT_FALSE(element->unavailable);
            EXPECT_FALSE(element->name.empty());
        }
    }
}

}  // namespace
}  // namespace tonedeck
