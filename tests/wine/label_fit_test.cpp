// Every caption of every shipped language, in both shipped skins, measured with the panel's own
// text drawing (its painter and fonts, under Wine with its Tahoma): each must fit the box the
// language table gives its label, or the panel cuts it.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "panel/window/main_window.h"
#include "shipped_window.h"

namespace tonedeck {
namespace {

TEST(LabelFit, EveryCaptionOfEveryLanguageFitsItsBoxInBothSkinsAtEveryDensity) {
    test::ShippedWindow shipped;
    ASSERT_TRUE(shipped.host.errors.empty()) << U16ToUtf8(shipped.host.errors.front());
    ASSERT_EQ(shipped.window.SkinMenu().size(), 2u);
    ASSERT_EQ(shipped.window.LanguageMenu().size(), 3u);
    ModelPainter& painter = shipped.painter;

    int checked = 0;
    shipped.InEverySkinAndLanguage([&] {
        const std::string where = shipped.Where() + ": ";
        const ControlModel& controls = shipped.window.Controls();
        for (ControlId id = 0; id < controls.size(); ++id) {
            const Control& label = controls[id];
            if (label.kind != ControlKind::Label || !label.visible || label.caption.empty()) {
                continue;
            }
            const TextSize text = painter.Measure(label.caption, label.font);
            EXPECT_LE(text.width, label.width)
                << where << U16ToUtf8(label.name) << " \"" << U16ToUtf8(label.caption)
                << "\" needs " << text.width << " pixels, has " << label.width;
            EXPECT_LE(text.height, label.height)
                << where << U16ToUtf8(label.name) << " \"" << U16ToUtf8(label.caption)
                << "\" needs " << text.height << " pixels high, has " << label.height;
            // As drawn on screens of 100 %, 150 % and 200 %, in the box scaled with it.
            for (const int dpi : {96, 144, 192}) {
                const DisplayScale scale(dpi);
                const TextSize drawn = painter.MeasureDrawn(label, scale);
                EXPECT_LE(drawn.width, scale.ToDevice(label.width))
                    << where << dpi << " dpi: " << U16ToUtf8(label.name) << " \""
                    << U16ToUtf8(label.caption) << "\" is drawn " << drawn.width
                    << " pixels wide in " << scale.ToDevice(label.width);
                EXPECT_LE(drawn.height, scale.ToDevice(label.height))
                    << where << dpi << " dpi: " << U16ToUtf8(label.name) << " \""
                    << U16ToUtf8(label.caption) << "\" is drawn " << drawn.height
                    << " pixels high in " << scale.ToDevice(label.height);
            }
            ++checked;
        }
    });
    EXPECT_GT(checked, 6 * 40) << "every language and skin shows its labels";
}

}  // namespace
}  // namespace tonedeck
