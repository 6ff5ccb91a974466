// Every caption of every shipped language, in both shipped skins, measured with the panel's own
// text drawing (its painter and fonts, under Wine with its Tahoma): each must fit the box the
// language table gives its label, or the panel cuts it.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "apps/tonedeck/model_painter.h"
#include "apps/tonedeck/picture_cache.h"
#include "common/audio_config.h"
#include "common/text.h"
#include "panel/window/main_window.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {
namespace {

// The shipped data folder as Wine sees the source tree (drive Z: is the host's root).
std::u16string ShippedDataFolder() {
    std::u16string path = u"Z:" + Utf8ToU16(TONEDECK_SOURCE_DIR) + u"/data/";
    for (auto& c : path) c = c == u'/' ? u'\\' : c;
    return path;
}

class MeasuringHost : public WindowHost {
  public:
    explicit MeasuringHost(ModelPainter& painter) : painter_(painter) {}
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

// A device present and every setting at its start value; nothing is carried anywhere.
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

TEST(LabelFit, EveryCaptionOfEveryLanguageFitsItsBoxInBothSkinsAtEveryDensity) {
    Win32ProfileStore profiles;
    Win32FileSystem files;
    Win32SystemInfo system;
    FilePictureSource pictures(files);
    PictureCache cache(files);
    ModelPainter painter(cache);
    MeasuringHost host(painter);
    StillPages pages;
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, ShippedDataFolder() + u"Tonedeck.exe",
                    ConfigReader::ControlPanel, profiles, system, config);
    MainWindow window({profiles, files, system, pictures, host, pages}, config, 6);
    window.ReadUserChoices();
    window.StartUp();
    ASSERT_TRUE(host.errors.empty()) << U16ToUtf8(host.errors.front());
    ASSERT_EQ(window.SkinMenu().size(), 2u);
    ASSERT_EQ(window.LanguageMenu().size(), 3u);

    int checked = 0;
    for (std::size_t skin = 0; skin < window.SkinMenu().size(); ++skin) {
        window.SkinMenuClick(skin);
        for (std::size_t language = 0; language < window.LanguageMenu().size(); ++language) {
            window.LanguageMenuClick(language);
            ASSERT_TRUE(host.errors.empty()) << U16ToUtf8(host.errors.front());
            const std::string where =
                U16ToUtf8(window.CurrentSkin() + u", " + window.CurrentLanguage() + u": ");
            const ControlModel& controls = window.Controls();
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
        }
    }
    EXPECT_GT(checked, 6 * 40) << "every language and skin shows its labels";
}

}  // namespace
}  // namespace tonedeck
