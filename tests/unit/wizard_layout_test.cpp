// The wizard's controls from the shipped definition table: every control of the view is there
// once, at its place, on its page.

#include "setup/wizard_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace tonedeck {
namespace {

// The table lists the lines in layout order after the form's own line. Each entry is compared with
// layout[i + 1], so an inserted, removed or reordered line fails.
TEST(WizardLayout, EveryControlAtItsPlaceOnItsPage) {
    struct Place {
        const char* name;
        const char* parent;
        int left, top, width, height;
    };
    const Place places[] = {
        {"BackBitBtn", "TMainForm", 8, 119, 75, 25},
        {"NextBitBtn", "TMainForm", 120, 119, 75, 25},
        {"FinishBitBtn", "TMainForm", 232, 119, 75, 25},
        {"CancelBitBtn", "TMainForm", 339, 119, 75, 25},
        {"SelectLangLabel", "Language", 16, 52, 0, 0},
        {"VersionLabel", "Language", 184, 20, 0, 0},
        {"AudioExtLabel", "Language", 184, 52, 0, 0},
        {"ComboBox", "Language", 16, 74, 153, 200},
        {"InstallLabel", "InstallPage", 16, 24, 0, 0},
        {"ProgressBar", "InstallPage", 16, 60, 361, 25},
        {"RebootLabel", "FinishPage", 40, 16, 315, 0},
        {"RebootRadioButton", "FinishPage", 40, 52, 374, 24},
        {"NoRebootRadioButton", "FinishPage", 40, 82, 374, 17},
    };
    const auto& layout = WizardLayout();
    ASSERT_EQ(layout.front().name, "TMainForm");
    EXPECT_EQ(layout.front().width, 430);
    EXPECT_EQ(layout.front().height, 153);
    ASSERT_EQ(layout.size(), std::size(places) + 1);
    std::set<int> named;
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const DefinitionLine& line = layout[i + 1];
        const Place& place = places[i];
        EXPECT_EQ(line.name, place.name);
        EXPECT_EQ(line.parent, place.parent) << place.name;
        EXPECT_EQ(line.left, place.left) << place.name;
        EXPECT_EQ(line.top, place.top) << place.name;
        EXPECT_EQ(line.width, place.width) << place.name;
        EXPECT_EQ(line.height, place.height) << place.name;
        // Only lines whose name maps to a view control are counted. A duplicate mapping fails the
        // insert, and 11 of the 13 lines must map.
        if (auto control = WizardControlNamed(line.name)) {
            EXPECT_TRUE(named.insert(static_cast<int>(*control)).second) << place.name;
        }
    }
    EXPECT_EQ(named.size(), 11u) << "every control the view names";
    EXPECT_EQ(PageOfParent("FinishPage"), WizardPage::kFinish);
    // The form is the pages' parent and is not itself a page.
    EXPECT_EQ(PageOfParent("TMainForm"), std::nullopt);
}

TEST(WizardLayout, DesignTextsAndStates) {
    const auto& layout = WizardLayout();
    // Returns the first line with that name and throws when there is none, so a missing control
    // fails the test instead of reading past the table.
    auto line = [&](const char* name) -> const DefinitionLine& {
        for (const auto& entry : layout) {
            if (entry.name == name) return entry;
        }
        throw std::logic_error(name);
    };
    EXPECT_EQ(OptionValue(line("TMainForm"), "caption"), "HVN 7.1 Tonedeck Setup");
    EXPECT_EQ(OptionValue(line("SelectLangLabel"), "caption"), "Select Language :");
    EXPECT_TRUE(HasOption(line("BackBitBtn"), "disabled"));
    EXPECT_TRUE(HasOption(line("BackBitBtn"), "hidden"));
    EXPECT_TRUE(HasOption(line("FinishBitBtn"), "disabled"));
    EXPECT_EQ(line("NextBitBtn").kind, "DefaultButton");
    EXPECT_TRUE(HasOption(line("NoRebootRadioButton"), "checked"));
    EXPECT_TRUE(HasOption(line("RebootLabel"), "wrap"));
}

// At 100, 150 and 200 % the window and every control grow by the density, edges rounded to
// pixels so that neighbours still meet, and nothing leaves the window.
TEST(WizardDensity, WindowAndControlsScaleAndStayInside) {
    struct Case {
        int dpi;
        WizardBox client;
        // Expected boxes come from rounding each edge, not each size. At 144 dpi the left is 120 *
        // 1.5 = 180. The top is 178.5, rounded to 179. The right is 195 * 1.5 = 292.5, rounded to
        // 293, giving a width of 113. The bottom is 144 * 1.5 = 216, giving a height of 37.
        WizardBox next;   // 120 119 75 25
        WizardBox combo;  // 16 74 153 200
        // Font heights are negative. 11 at 144 dpi scales to 16.5, expected as -17, and 12 points
        // are 16 pixels at 96 dpi.
        int formFont, labelFont, twelvePoints;
    };
    const Case cases[] = {
        {96, {0, 0, 430, 153}, {120, 119, 75, 25}, {16, 74, 153, 200}, -11, -13, -16},
        {144, {0, 0, 645, 230}, {180, 179, 113, 37}, {24, 111, 230, 300}, -17, -20, -24},
        {192, {0, 0, 860, 306}, {240, 238, 150, 50}, {32, 148, 306, 400}, -22, -26, -32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const WizardScale scale(c.dpi);
        EXPECT_EQ(WizardClientBox(scale), c.client);
        EXPECT_EQ(scale.FontHeight(11), c.formFont);
        EXPECT_EQ(scale.FontHeight(13), c.labelFont);
        EXPECT_EQ(scale.PointFontHeight(12), c.twelvePoints);
        // Starts after the form's line and passes a 1 by 1 text size, so text-fitting labels get
        // no width from the text.
        for (auto line = WizardLayout().begin() + 1; line != WizardLayout().end(); ++line) {
            SCOPED_TRACE(line->name);
            const WizardPlace place = PlaceOf(*line);
            const WizardBox box = PlaceInPixels(scale, place, 1, 1);
            if (line->name == "NextBitBtn") {
                EXPECT_EQ(box, c.next);
            }
            if (line->name == "ComboBox") {
                EXPECT_EQ(box, c.combo);
            }
            EXPECT_EQ(box.left, scale.Edge(line->left));
            EXPECT_EQ(box.top, scale.Edge(line->top));
            if (line->name != "ComboBox") {  // its height is the dropped list's
                EXPECT_LE(box.left + box.width, c.client.width);
                EXPECT_LE(box.top + box.height, c.client.height);
            }
            // Controls that keep their designed width must stay within a pixel of the exact scaled
            // value; 75 at 144 dpi is 112.5, and the expected 113 passes.
            if (!place.fitsText || place.wraps) {
                EXPECT_NEAR(box.width, line->width * c.dpi / 96.0, 1.0);
            }
        }
    }
    EXPECT_EQ(WizardScale(0).dpi(), 96) << "a density not known counts as 96";
}

// A label that fits its text takes the text's extent measured at the density; a wrapped one
// keeps its converted width and grows down; a size the language file gives wins.
TEST(WizardDensity, LabelsTakeTheTextMeasuredAtTheDensity) {
    struct Case {
        const char* name;
        int dpi;
        WizardPlace place;
        int textWidth, textHeight;
        WizardBox expected;
    };
    WizardPlace fits;
    fits.units = {16, 52, 0, 0};
    fits.fitsText = true;
    // Neither size is given, so a fitting label takes its whole size from the text.
    fits.widthGiven = fits.heightGiven = false;
    WizardPlace wraps = fits;
    wraps.units = {40, 16, 315, 0};
    wraps.wraps = true;
    // The wrap width equals the designed width of 315. At 144 dpi the edges 40 and 355 scale to 60
    // and 532.5, rounded to 533, giving the expected width 473.
    wraps.wrapWidth = 315;
    WizardPlace sized = fits;
    sized.units = {16, 52, 200, 0};
    // The given width of 200 becomes 300 at 144 dpi and wins over the 90-pixel text, while the
    // height still comes from the text's 24.
    sized.widthGiven = true;
    const Case cases[] = {
        {"fits at 96", 96, fits, 120, 16, {16, 52, 120, 16}},
        {"fits at 144", 144, fits, 181, 24, {24, 78, 181, 24}},
        {"fits at 192", 192, fits, 243, 32, {32, 104, 243, 32}},
        {"wraps at 144", 144, wraps, 470, 48, {60, 24, 473, 48}},
        {"wraps at 192", 192, wraps, 630, 64, {80, 32, 630, 64}},
        {"given width at 144", 144, sized, 90, 24, {24, 78, 300, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WizardScale scale(c.dpi);
        const WizardBox box = PlaceInPixels(scale, c.place, c.textWidth, c.textHeight);
        EXPECT_EQ(box, c.expected);
        // A wrapped label is at least as wide as its converted wrap width; any other label is at
        // least as wide as its text.
        EXPECT_GE(box.width, c.place.wraps ? WrapPixels(scale, c.place) : c.textWidth);
        EXPECT_GE(box.height, c.textHeight);
    }
}

}  // namespace
}  // namespace tonedeck
