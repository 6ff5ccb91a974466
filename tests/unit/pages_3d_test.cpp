// The 3D page: knob places to values, link modes, the double write per drag step, the reset.

#include <gtest/gtest.h>

#include "panel/settings/d3_page.h"
#include "panel/window/control_table.h"
#include "settings_rig.h"

namespace tonedeck {
namespace {

using test::Reports;
using test::SettingsRig;

// One knob place and its value, used for both directions of the conversion.
struct ValueRow {
    int top;
    int value;
};

// With 120 px of travel the tops run from 105 (value 15) down to 225 (value 0), 8 px a step.
// Places between steps go to the nearer one: 165 is 60 px above 225, 7.5 steps, read as 8; 106 is
// 14.9 steps, read as 15.
TEST(D3Knobs, PlacesAndValuesWithATravelOf120) {
    for (const ValueRow& row : std::vector<ValueRow>{{105, 15}, {165, 8}, {225, 0}, {106, 15}}) {
        EXPECT_EQ(D3ValueFromTop(row.top, 120), row.value) << row.top;
    }
    // The reverse is exact: value 10 sits at 225 − 80 = 145, and value 3 at 225 − 24 = 201.
    for (const ValueRow& row : std::vector<ValueRow>{{145, 10}, {201, 3}, {105, 15}, {225, 0}}) {
        EXPECT_EQ(D3TopFromValue(row.value, 120), row.top) << row.value;
    }
    EXPECT_EQ(D3ValueFromTop(150, 0), 0) << "no travel length: no division by zero";
}

// Mode 1 puts the partner at the same top, and mode 2 mirrors it across the travel, so 105 becomes
// 225. Modes 0 and -1 leave the partner alone, and -1 steps on to 0.
TEST(D3Knobs, LinkModesCycleAndMoveThePartner) {
    EXPECT_EQ(NextLinkMode(-1), 0);
    EXPECT_EQ(NextLinkMode(0), 1);
    EXPECT_EQ(NextLinkMode(1), 2);
    EXPECT_EQ(NextLinkMode(2), 0);
    EXPECT_EQ(LinkedPartnerTop(-1, 120), std::nullopt);
    EXPECT_EQ(LinkedPartnerTop(0, 120), std::nullopt);
    EXPECT_EQ(LinkedPartnerTop(1, 120), 120);
    EXPECT_EQ(LinkedPartnerTop(2, 105), 225);
    EXPECT_EQ(D3Partner(kD3LeftBeta), kD3RightBeta);
    EXPECT_EQ(D3Partner(kD3RightAlpha), kD3LeftAlpha);
}

class D3Page : public ::testing::Test, public SettingsRig {
  protected:
    // Knob tops are taken from the started settings, and the logs are cleared so each test sees
    // only its own reports.
    void SetUp() override {
        sound = world.AddSoundDevice();
        Start();
        tops = D3KnobTopsFor(settings.d3, 120);
        ClearLogs();
    }
    D3KnobTops tops{};
};

TEST_F(D3Page, InverseBetaDragWritesBothSidesWithTheirOwnIdleReport) {
    settings.betaLinkMode = 2;
    controller.Move3DKnob(kD3LeftBeta, 60, tops, 120);  // above the travel: clamped to 105
    // Mode 2 mirrors the clamped 105 to 225, so left beta reads 15 and right beta 0.
    EXPECT_EQ(tops[kD3LeftBeta], 105);
    EXPECT_EQ(tops[kD3RightBeta], 225);
    EXPECT_EQ(settings.d3.leftBeta, 15);
    EXPECT_EQ(settings.d3.rightBeta, 0);
    EXPECT_EQ(settings.d3.leftAlpha, 10) << "alpha untouched";
    // Fbm bit, 395, 396 from the left values; then again with the right ones.
    const Reports expected = Reports()
                                 .M(394, 0x25)
                                 .W(395, 0xAF)
                                 .W(396, 0xA3)
                                 .I()
                                 .M(394, 0x25)
                                 .W(395, 0xAF)
                                 .W(396, 0xA0)
                                 .I();
    // Two rounds, one per side, each ending in an idle report; they differ only in register 396.
    EXPECT_EQ(firmware().SentReports(), expected.list);
}

TEST_F(D3Page, DependentAlphaFollowsAndIndependentStays) {
    settings.alphaLinkMode = 1;
    // In mode 1 the left alpha follows to 165, value 8; in mode 0 below it stays where it is.
    controller.Move3DKnob(kD3RightAlpha, 165, tops, 120);
    EXPECT_EQ(tops[kD3LeftAlpha], 165);
    EXPECT_EQ(settings.d3.leftAlpha, 8);
    settings.alphaLinkMode = 0;
    controller.Move3DKnob(kD3RightAlpha, 225, tops, 120);
    EXPECT_EQ(tops[kD3LeftAlpha], 165);
    EXPECT_EQ(settings.d3.rightAlpha, 0);
}

TEST_F(D3Page, AValueAboveFifteenIsRefusedUntilAKnobBringsItBack) {
    settings.d3.leftAlpha = 20;  // as a profile may leave it
    controller.Move3DKnob(kD3RightBeta, 201, tops, 120);
    // The left values come from the knob places, so the drag itself mends the value.
    EXPECT_EQ(settings.d3.leftAlpha, 10);
    EXPECT_EQ(firmware().Register(395), 0xA3);

    ClearLogs();
    settings.d3.rightAlpha = 16;
    // The reset stores 10 in place of the out-of-range 16 and writes a single round with no idle
    // report.
    controller.Reset3D();
    EXPECT_EQ(settings.d3.rightAlpha, 10);
    EXPECT_EQ(firmware().SentReports(), Reports().M(394, 0x25).W(395, 0xA3).W(396, 0xA3).list)
        << "the reset sends no idle report";
}

TEST_F(D3Page, WithoutSyncOnlyIdleReportsGoOut) {
    // With sync off the value is still stored, but each of the drag's two rounds sends only its
    // idle report.
    settings.syncToDevice = false;
    controller.Move3DKnob(kD3LeftAlpha, 105, tops, 120);
    EXPECT_EQ(settings.d3.leftAlpha, 15);
    EXPECT_EQ(firmware().SentReports(), Reports().I().I().list);
}

}  // namespace
}  // namespace tonedeck
