// One input at a time: a hotkey, a screen reader's press or a timer that arrives while the panel
// pumps messages, or while a drag is under way, runs after it, in the order of arrival.

#include <gtest/gtest.h>

#include <stdexcept>

#include "panel/app/input_dispatcher.h"
#include "panel/window/focus_order.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;
using test::TrafficEvent;

TEST(InputDispatcher, WhatArrivesDuringAnInputWaitsAndRunsAfterInOrder) {
    bool dragging = false;
    InputDispatcher inputs([&] { return dragging; });
    std::vector<std::string> ran;
    auto note = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };

    inputs.Run(InputKind::Event(), [&] {
        ran.push_back("press");
        inputs.Run(InputKind::Command(), note("hotkey"));
        inputs.Run(InputKind::Timer(1), note("rotation"));
        inputs.Run(InputKind::Timer(1), note("rotation again"));
        inputs.Run(InputKind::Timer(2), note("poll"));
        inputs.Run(InputKind::Command(), note("reader"));
        ran.push_back("press ends");
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"press", "press ends", "hotkey", "rotation", "poll",
                                             "reader"}))
        << "a timer that fired twice while it waited runs once";
    EXPECT_FALSE(inputs.Running());

    // A drag holds the commands back, not the mouse that makes it nor the timers.
    ran.clear();
    dragging = true;
    inputs.Run(InputKind::Command(), note("tray command"));
    inputs.Run(InputKind::Event(), note("move"));
    inputs.Run(InputKind::Timer(1), note("rotation"));
    inputs.Run(InputKind::Event(), [&] {
        ran.push_back("release");
        dragging = false;
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"move", "rotation", "release", "tray command"}));
}

TEST(InputDispatcher, AFailedInputLeavesAfterWhatWaitedHasRun) {
    InputDispatcher inputs([] { return false; });
    std::vector<std::string> ran;
    EXPECT_THROW(inputs.Run(InputKind::Event(),
                            [&] {
                                inputs.Run(InputKind::Command(), [&] { ran.push_back("hotkey"); });
                                throw std::runtime_error("device gone");
                            }),
                 std::runtime_error);
    EXPECT_EQ(ran, std::vector<std::string>{"hotkey"});
    EXPECT_FALSE(inputs.Running()) << "the next input runs at once";
    inputs.Run(InputKind::Command(), [&] { ran.push_back("next"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"hotkey", "next"}));
}

TEST(InputDispatcher, AnInputDoneWithThePanelLetsOthersRunDuringItsOwnLoop) {
    InputDispatcher inputs([] { return false; });
    std::vector<std::string> ran;
    inputs.Run(InputKind::Event(), [&] {
        inputs.Run(InputKind::Timer(1), [&] { ran.push_back("waited"); });
        inputs.PanelWorkDone();
        // A window move's loop: the rotation goes on meanwhile.
        inputs.Run(InputKind::Timer(1), [&] { ran.push_back("during the move"); });
        ran.push_back("move ends");
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"waited", "during the move", "move ends"}));
}

// The panel on the simulated device, its inputs given as the program's window gives them.
struct Turns : PanelWorld {
    Turns() {
        Panel().Construct();
        timeline.clear();
    }
    ~Turns() { Panel().OnExit(); }

    void Event(std::function<void()> input) { Panel().Inputs().Run(InputKind::Event(), input); }
    void Command(std::function<void()> input) { Panel().Inputs().Run(InputKind::Command(), input); }
    // A click as the message loop delivers it: the hook's press, the window's press, the
    // hook's release and the window's release, each a message of its own.
    void ClickInTurn(std::u16string_view name) {
        const Point client = Middle(name);
        Event([=, this] { Panel().HookLeftPress(client, client); });
        Event([=, this] { Panel().LeftButtonDown(client); });
        Event([=, this] { Panel().HookLeftRelease(); });
        Event([=, this] { Panel().LeftButtonUp(client); });
    }
    void Hotkey(QuickAction action) {
        Command([=, this] { Panel().RunQuickAction(action); });
    }
    void ReaderPress(std::u16string_view name) {
        const auto request = Panel().ReaderRequestAt(ReaderIndex(name));
        ASSERT_TRUE(request);
        Command([=, this] { Panel().PressAccessible(*request); });
    }
    std::size_t ReaderIndex(std::u16string_view name) {
        const auto order = ReadingOrder(Panel().Window().Controls());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (Panel().Window().Controls()[order[i].control].name == name) return i;
        }
        ADD_FAILURE() << "not read: " << U16ToUtf8(name);
        return order.size();
    }
    std::vector<std::vector<uint8_t>> Traffic() const {
        std::vector<std::vector<uint8_t>> bytes;
        for (const TrafficEvent& event : timeline) bytes.push_back(event.bytes);
        return bytes;
    }
};

std::vector<std::vector<uint8_t>> Joined(std::vector<std::vector<uint8_t>> first,
                                         const std::vector<std::vector<uint8_t>>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

TEST(InputTurns, AHotkeyDuringAPageSwitchRunsAfterTheSwitch) {
    // Each on its own: the page switch, then the hotkey.
    Turns alone;
    alone.ClickInTurn(u"Page3DLabel");
    const auto pageSwitch = alone.Traffic();
    alone.timeline.clear();
    alone.Hotkey(QuickAction::Preset2);
    const auto hotkey = alone.Traffic();
    ASSERT_FALSE(pageSwitch.empty());
    ASSERT_FALSE(hotkey.empty());

    // The hotkey arrives while the switch pumps messages.
    Turns during;
    during.host.onPump = [&] {
        during.host.onPump = nullptr;
        during.Hotkey(QuickAction::Preset2);
    };
    during.ClickInTurn(u"Page3DLabel");
    EXPECT_EQ(during.Traffic(), Joined(pageSwitch, hotkey));
    EXPECT_EQ(during.Panel().Window().CurrentPage(), SettingsPage::k3D);

    // Run inside the switch instead, its traffic comes between the switch's.
    Turns inside;
    inside.host.onPump = [&] {
        inside.host.onPump = nullptr;
        inside.Panel().RunQuickAction(QuickAction::Preset2);
    };
    inside.ClickInTurn(u"Page3DLabel");
    EXPECT_NE(inside.Traffic(), Joined(pageSwitch, hotkey));
}

TEST(InputTurns, AReaderPressDuringASliderDragRunsAfterTheRelease) {
    const std::u16string_view knob = u"EQ60HzSliderImage";
    auto drag = [](Turns& world, std::u16string_view control, std::function<void()> between) {
        const Point start = world.Middle(control);
        world.Event([=, &world] { world.Panel().HookLeftPress(start, start); });
        world.Event([=, &world] { world.Panel().LeftButtonDown(start); });
        world.Event([=, &world] { world.Panel().HookMove({start.x, start.y + 12}); });
        between();
        world.Event([=, &world] { world.Panel().HookMove({start.x, start.y + 30}); });
        world.Event([=, &world] { world.Panel().HookLeftRelease(); });
        world.Event([=, &world] { world.Panel().LeftButtonUp({start.x, start.y + 30}); });
    };

    // Each on its own: the whole drag, then the reader's press on the 3D page's tab.
    Turns alone;
    drag(alone, knob, [] {});
    const auto dragged = alone.Traffic();
    alone.timeline.clear();
    alone.ReaderPress(u"Page3DLabel");
    const auto pressed = alone.Traffic();
    ASSERT_GE(dragged.size(), 2u);

    Turns during;
    drag(during, knob, [&] { during.ReaderPress(u"Page3DLabel"); });
    EXPECT_EQ(during.Traffic(), Joined(dragged, pressed));
    EXPECT_EQ(during.Panel().Window().CurrentPage(), SettingsPage::k3D);

    // Run at once, the page changes under the knob and the rest of the drag is lost.
    Turns atOnce;
    drag(atOnce, knob, [&] {
        atOnce.Panel().PressAccessible(
            *atOnce.Panel().ReaderRequestAt(atOnce.ReaderIndex(u"Page3DLabel")));
    });
    EXPECT_NE(atOnce.Traffic(), Joined(dragged, pressed));
}

TEST(InputTurns, AReaderRequestMeansTheControlTheReaderSaw) {
    Turns world;
    // Taken on the equalizer page; by the time it runs, the 3D page shows.
    const auto knob = world.Panel().ReaderRequestAt(world.ReaderIndex(u"EQ60HzSliderImage"));
    const auto tab = world.Panel().ReaderRequestAt(world.ReaderIndex(u"Page3DLabel"));
    ASSERT_TRUE(knob && tab);
    ASSERT_TRUE(world.Panel().PressAccessible(*tab));
    world.timeline.clear();
    EXPECT_FALSE(world.Panel().PressAccessible(*knob)) << "the knob no longer shows";
    EXPECT_FALSE(world.Panel().FocusAccessible(*knob));
    EXPECT_TRUE(world.timeline.empty());
}

}  // namespace
}  // namespace tonedeck
