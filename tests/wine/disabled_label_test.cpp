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
#include "common/audio_config.h"
#include "common/text.h"
#include "panel/window/main_window.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {
namespace {

std::u16string ShippedDataFolder() {
    std::u16string path = u"Z:" + Utf8ToU16(TONEDECK_SOURCE_DIR) + u"/data/";
    for (auto& c : path) c = c == u'/' ? u'\\' : c;
    return path;
}

class QuietHost : public WindowHost {
  public:
    explicit QuietHost(ModelPainter& painter) : painter_(painter) {}
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    void ShowWarning(const std::u16string&) override {}
    void ProcessPendingMessages() override {}
    void RepaintNow() override {}
    void HideToTray() override {}
    void Minimize() override {}
    void ShowAboutModal(const std::u16string&) override {}
    void SetWindowSize(int, int) override {}
    void SetWindowRegion(const std::vector<uint8_t>&) override {}
    void SetClientSize(int, int) override {}
    TextSize MeasureText(const std::u16string& text, const Font& font) override {
        return painter_.Measure(text, font);
    }
    std::vector<std::u16string> errors;

  private:
    ModelPainter& painter_;
};

class StillPages : public PageActions {
  public:
    PanelState State() const override {
        PanelState state;
        state.devicePresent = true;
        state.syncToDevice = true;
        return state;
    }
    void SetSwitch(int, bool) override {}
    void SelectPreset(int) override {}
    void SelectEffect(int) override {}
    void SetLinkMode(int, int) override {}
    void SetSyncToDevice(bool, SettingsPage) override {}
    void ResetClicked(int) override {}
    void SaveProfile() override {}
    void LoadProfile() override {}
    void PageShown(SettingsPage) override {}
    void StartLevelCapture() override {}
    void StopLevelCapture() override {}
    void BarPressed(SettingsPage, ControlId, Point) override {}
    void DragMoved(SettingsPage, ControlId, int, int) override {}
    void PlaceSliders() override {}
    void RescaleSpeakers(double) override {}
};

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
    Win32ProfileStore profiles;
    Win32FileSystem files;
    Win32SystemInfo system;
    FilePictureSource pictures(files);
    PictureCache cache(files);
    ModelPainter painter(cache);
    QuietHost host(painter);
    StillPages pages;
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, ShippedDataFolder() + u"Tonedeck.exe",
                    ConfigReader::ControlPanel, profiles, system, config);
    MainWindow window({profiles, files, system, pictures, host, pages}, config, 6);
    window.ReadUserChoices();
    window.StartUp();
    ASSERT_TRUE(host.errors.empty()) << U16ToUtf8(host.errors.front());

    int checked = 0;
    for (std::size_t skin = 0; skin < window.SkinMenu().size(); ++skin) {
        window.SkinMenuClick(skin);
        for (std::size_t language = 0; language < window.LanguageMenu().size(); ++language) {
            window.LanguageMenuClick(language);
            ASSERT_TRUE(host.errors.empty()) << U16ToUtf8(host.errors.front());
            ControlModel model = window.Controls();
            // The pictures under the label, as the panel's painter has them.
            cache.BeginSkinApplication();
            for (ControlId id = 0; id < model.size(); ++id) {
                if (!model[id].picture.empty()) cache.Load(model[id].picture);
            }
            Control& label = model[model.Get(u"SyncLabel")];
            label.visible = true;
            ASSERT_FALSE(label.caption.empty());
            for (const int dpi : {96, 144, 192}) {
                const DisplayScale scale(dpi);
                const RECT box{scale.ToDevice(label.left), scale.ToDevice(label.top),
                               scale.ToDevice(label.left + label.width),
                               scale.ToDevice(label.top + label.height)};
                const std::string where =
                    U16ToUtf8(window.CurrentSkin() + u", " + window.CurrentLanguage() + u", ") +
                    std::to_string(dpi) + " dpi";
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
        }
    }
    EXPECT_EQ(checked, 2 * 3 * 3);
}

}  // namespace
}  // namespace tonedeck
