// The wizard's controls from the shipped definition table: every control of the view is there
// once, at its place, on its page.

#include "setup/wizard_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace tonedeck {
namespace {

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
        if (auto control = WizardControlNamed(line.name)) {
            EXPECT_TRUE(named.insert(static_cast<int>(*control)).second) << place.name;
        }
    }
    EXPECT_EQ(named.size(), 11u) << "every control the view names";
    EXPECT_EQ(PageOfParent("FinishPage"), WizardPage::kFinish);
    EXPECT_EQ(PageOfParent("TMainForm"), std::nullopt);
}

TEST(WizardLayout, DesignTextsAndStates) {
    const auto& layout = WizardLayout();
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

}  // namespace
}  // namespace tonedeck
