// A disabled label as the panel paints it, in both shipped skins, every language and density:
// one copy of its text, dimmer than the same label enabled.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/tonedeck/gdiplus_session.h"
#include "apps/tonedeck/model_painter.h"
#include "apps/tonedeck/picture_cache.h"
#include "common/text.h"
#include "platform/win32/gdi_handles.h"
#include "shipped_window.h"

namespace tonedeck {
namespace {

// The pixels of `box` (device pixels) of the model painted at `scale`.
std::vector<COLORREF> PaintedBox(ModelPainter& painter, const ControlModel& model,
                                 const DisplayScale& scale, const RECT& box) {
    const SIZE size{scale.ToDevice(800), scale.ToDevice(500)};
    HDC screen = GetDC(nullptr);
    MemoryDC buffer(screen);
    const UniqueGdiBitmap bitmap(CreateCompatibleBitmap(screen, size.cx, size.cy));
    ReleaseDC(nullptr, screen);
    Selection selected(buffer.get(), bitmap.get());
    painter.Paint(buffer.get(), model, 0, size, scale);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>((box.right - box.left) * (box.bottom - box.top)));
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) pixels.push_back(GetPixel(buffer.get(), x, y));
    }
    return pixels;
}

int Distance(COLORREF a, COLORREF b) {
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

struct Ink {
    int pixels = 0;     // how many pixels the text changed
    int strongest = 0;  // how far the most changed one is from the ground
};

Ink InkOf(const std::vector<COLORREF>& text, const std::vector<COLORREF>& ground) {
    Ink ink;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int distance = Distance(text[i], ground[i]);
        if (distance == 0) continue;
        ++ink.pixels;
        ink.strongest = std::max(ink.strongest, distance);
    }
    return ink;
}

TEST(DisabledLabel, IsDrawnOnceAndDimmerThanEnabledInEverySkinLanguageAndDensity) {
    GdiplusSession gdiplus;
    test::ShippedWindow shipped;
    ASSERT_TRUE(shipped.host.errors.empty()) << U16ToUtf8(shipped.host.errors.front());
    ModelPainter& painter = shipped.painter;

    int checked = 0;
    shipped.InEverySkinAndLanguage([&] {
        ControlModel model = shipped.window.Controls();
        // The pictures under the label, as the panel's painter has them.
        shipped.cache.BeginSkinApplication();
        for (ControlId id = 0; id < model.size(); ++id) {
            if (!model[id].picture.empty()) shipped.cache.Load(model[id].picture);
        }
        Control& label = model[model.Get(u"SyncLabel")];
        label.visible = true;
        ASSERT_FALSE(label.caption.empty());
        for (const int dpi : {96, 144, 192}) {
            const DisplayScale scale(dpi);
            const RECT box{scale.ToDevice(label.left), scale.ToDevice(label.top),
                           scale.ToDevice(label.left + label.width),
                           scale.ToDevice(label.top + label.height)};
            const std::string where = shipped.Where() + ", " + std::to_string(dpi) + " dpi";
            const std::u16string caption = label.caption;
            label.caption.clear();
            const auto ground = PaintedBox(painter, model, scale, box);
            label.caption = caption;
            label.enabled = true;
            const Ink enabled = InkOf(PaintedBox(painter, model, scale, box), ground);
            label.enabled = false;
            const Ink disabled = InkOf(PaintedBox(painter, model, scale, box), ground);
            ASSERT_GT(enabled.pixels, 0) << where;
            // One copy of the text covers what the enabled text covers, no more.
            EXPECT_LE(disabled.pixels, enabled.pixels) << where << ": drawn doubled";
            EXPECT_LT(disabled.strongest, enabled.strongest) << where << ": not dimmer";
            EXPECT_GT(disabled.strongest, 0) << where << ": not drawn at all";
            ++checked;
        }
    });
    EXPECT_EQ(checked, 2 * 3 * 3);
}

}  // namespace
}  // namespace tonedeck
