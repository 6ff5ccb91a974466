/*
 * Checks AccessibleChanges, which compares the element list before and after an update and returns
 * events with 1-based child ids. Each case edits a fresh Page and compares it with an untouched
 * Page. Edits that keep the same controls give events per control in index order, with Focus last.
 * A different count, role or place gives one Reorder on id 0, followed by a Focus for each focused
 * element.
 */
#include "accessibility/accessible_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tonedeck {
namespace {

using Elements = std::vector<AccessibleElement>;
using Events = std::vector<AccessibleEvent>;
using Change = AccessibleChange;

// A page as the panel shows one: a button with the focus, a switch, two radios, a slider, a tab.
Elements Page() {
    // Each control is 30 wide and placed 40 apart from the next, so none of them overlap.
    auto element = [](std::u16string name, AccessibleRole role, int left) {
        AccessibleElement e;
        e.name = std::move(name);
        e.role = role;
        e.place = {left, 10, 30, 20};
        return e;
    };
    Elements page{element(u"Preset S1", AccessibleRole::PushButton, 0),
                  element(u"Equalizer", AccessibleRole::CheckButton, 40),
                  element(u"Hall", AccessibleRole::RadioButton, 80),
                  element(u"Room", AccessibleRole::RadioButton, 120),
                  element(u"Volume", AccessibleRole::Slider, 160),
                  element(u"Main", AccessibleRole::PageTab, 200)};
    // The baseline every edit starts from: the button focused, the first radio and the tab
    // checked, and the slider at 50.
    page[0].focused = true;
    page[2].checked = true;
    page[4].value = u"50";
    page[5].checked = true;
    return page;
}

struct ChangeCase {
    const char* what;
    std::function<void(Elements&)> edit;
    Events expected;
};

TEST(AccessibleChanges, ReportsEachChangeOfOneControlOnItsOwnChildId) {
    const ChangeCase cases[] = {
        {"nothing changed", [](Elements&) {}, {}},
        {"caption in another language",
         [](Elements& e) { e[1].name = u"Entzerrer"; },
         {{Change::NameChange, 2}}},
        {"held down", [](Elements& e) { e[0].pressed = true; }, {{Change::StateChange, 1}}},
        {"switched on", [](Elements& e) { e[1].checked = true; }, {{Change::StateChange, 2}}},
        {"no device any more",
         [](Elements& e) { e[4].unavailable = true; },
         {{Change::StateChange, 5}}},
        {"other radio chosen",
         [](Elements& e) { e[2].checked = false, e[3].checked = true; },
         {{Change::StateChange, 3}, {Change::StateChange, 4}}},
        {"slider moved", [](Elements& e) { e[4].value = u"51"; }, {{Change::ValueChange, 5}}},
        {"focus moved to the slider",
         [](Elements& e) { e[0].focused = false, e[4].focused = true; },
         {{Change::StateChange, 1}, {Change::StateChange, 5}, {Change::Focus, 5}}},
        {"focus left every control",
         [](Elements& e) { e[0].focused = false; },
         {{Change::StateChange, 1}}},
        {"renamed, switched and given the focus at once, focus last",
         [](Elements& e) {
             // Moving the focus from the button to the switch gives StateChange 1, then the
             // switch's NameChange and StateChange, then Focus 2 after every state event.
             e[0].focused = false;
             e[1].name = u"EQ", e[1].checked = true, e[1].focused = true;
         },
         {{Change::StateChange, 1},
          {Change::NameChange, 2},
          {Change::StateChange, 2},
          {Change::Focus, 2}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Elements after = Page();
        c.edit(after);
        // The child id is the index plus one, so e[1] reports on 2 and e[4] on 5.
        EXPECT_EQ(AccessibleChanges(Page(), after), c.expected);
    }
}

TEST(AccessibleChanges, AnotherSetOfControlsIsOneReorderThenTheFocus) {
    const ChangeCase cases[] = {
        {"a control more", [](Elements& e) { e.push_back(e[1]), e.back().place.left = 300; }, {}},
        {"a control less", [](Elements& e) { e.pop_back(); }, {}},
        {"another role at an index",
         [](Elements& e) { e[3].role = AccessibleRole::CheckButton; },
         {}},
        {"moved", [](Elements& e) { e[2].place.top = 11; }, {}},
        {"resized", [](Elements& e) { e[4].place.width = 31; }, {}},
        {"two swapped, names and states too", [](Elements& e) { std::swap(e[2], e[3]); }, {}},
        {"emptied", [](Elements& e) { e.clear(); }, {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Elements after = Page();
        c.edit(after);
        // Even the emptied list expects the Reorder; the Focus events follow from whatever is
        // still focused in after.
        Events expected{{Change::Reorder, 0}};
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].focused) expected.push_back({Change::Focus, static_cast<int>(i) + 1});
        }
        EXPECT_EQ(AccessibleChanges(Page(), after), expected);
    }
}

TEST(AccessibleChanges, TheFirstListIsAReorderAndItsFocusWithoutPerControlEvents) {
    Elements first = Page();
    first[0].focused = false;
    first[5].focused = true;
    EXPECT_EQ(AccessibleChanges({}, first), (Events{{Change::Reorder, 0}, {Change::Focus, 6}}));
    // Two empty lists give nothing, not even a Reorder, unlike emptying a list that had controls.
    EXPECT_EQ(AccessibleChanges({}, {}), Events{});
}

}  // namespace
}  // namespace tonedeck
