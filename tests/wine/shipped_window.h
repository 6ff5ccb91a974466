#pragma once
// The main window on the shipped data folder as the source tree holds it, painted and measured
// by the panel's own painter under Wine: for tests of what every skin and language looks like.

#include <gtest/gtest.h>

#include <functional>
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

namespace tonedeck::test {

// The shipped data folder as Wine sees the source tree (drive Z: is the host's root).
inline std::u16string ShippedDataFolder() {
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

inline AudioConfig ShippedConfig(ProfileStore& profiles, SystemInfo& system) {
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, ShippedDataFolder() + u"Tonedeck.exe",
                    ConfigReader::ControlPanel, profiles, system, config);
    return config;
}

struct ShippedWindow {
    ShippedWindow() {
        window.ReadUserChoices();
        window.StartUp();
    }
    // Runs `check` in every shipped skin and language, the window switched to it by its menus.
    void InEverySkinAndLanguage(const std::function<void()>& check) {
        for (std::size_t skin = 0; skin < window.SkinMenu().size(); ++skin) {
            window.SkinMenuClick(skin);
            for (std::size_t language = 0; language < window.LanguageMenu().size(); ++language) {
                window.LanguageMenuClick(language);
                ASSERT_TRUE(host.errors.empty()) << U16ToUtf8(host.errors.front());
                check();
            }
        }
    }
    std::string Where() const {
        return U16ToUtf8(window.CurrentSkin() + u", " + window.CurrentLanguage());
    }

    Win32ProfileStore profiles;
    Win32FileSystem files;
    Win32SystemInfo system;
    FilePictureSource pictures{files};
    PictureCache cache{files};
    ModelPainter painter{cache};
    MeasuringHost host{painter};
    StillPages pages;
    AudioConfig config = ShippedConfig(profiles, system);
    MainWindow window{{profiles, files, system, pictures, host, pages}, config, 6};
};

}  // namespace tonedeck::test
