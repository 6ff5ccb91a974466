/*
 * Builds a simulated program folder and per-user settings file in a SimFileSystem, lets each test
 * add skins and languages as generated INI text plus picture and region bytes, and constructs a
 * MainWindow over those ports. The window reaches the outside through two recording doubles.
 * RecordingHost logs window-system requests and can run test hooks during a message pump or a
 * repaint. RecordingActions keeps a PanelState that the window reads back and logs every request
 * it gets. Files and config must be arranged before the first Window() call, which creates the
 * window; later calls return that same object.
 */
#pragma once
// A simulated installation for the window tests: program folder, skins, languages, per-user
// choices, and recording stand-ins for the Win32 side and the settings pages.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/audio_config.h"
#include "common/text.h"
#include "panel/window/main_window.h"
#include "panel/window/skin_keys.h"
#include "panel/window/window_errors.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_system_info.h"

namespace tonedeck::testing_window {

// Emits only the PNG signature and IHDR, IDAT and IEND chunks, each as big-endian length,
// four-letter type, data and a zero CRC; Png(30, 20) is 8 + 25 + 16 + 12 = 61 bytes.
inline std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
    };
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        be32(static_cast<uint32_t>(data.size()));
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), data.begin(), data.end());
        be32(0);  // CRC: not checked by the header reader
    };
    std::vector<uint8_t> header;
    // Width then height, each as four big-endian bytes, so 30 becomes 0, 0, 0, 30; the five bytes
    // after them complete the 13-byte header data.
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<uint8_t>(v >> shift));
    }
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00});
    chunk("IEND", {});
    return b;
}

// Eight little-endian 32-bit header words (the first is the header's own size, 32), then
// rectsWritten rectangles of 16 bytes each. Rectangle i spans x 0..right and rows i..i+1. The
// header's count and size words come from count, so count and rectsWritten can disagree;
// Region(400, 300, 2, 2) is 32 + 32 = 64 bytes.
inline std::vector<uint8_t> Region(int32_t right, int32_t bottom, uint32_t count,
                                   uint32_t rectsWritten) {
    std::vector<uint8_t> b;
    auto le32 = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<uint8_t>(v >> shift));
    };
    le32(32);
    le32(1);
    le32(count);
    // Sixteen bytes per declared rectangle, so this word is derived from count and not from
    // rectsWritten.
    le32(count * 16);
    le32(0);
    le32(0);
    le32(static_cast<uint32_t>(right));
    le32(static_cast<uint32_t>(bottom));
    for (uint32_t i = 0; i < rectsWritten; ++i) {
        le32(0);
        le32(i);
        le32(static_cast<uint32_t>(right));
        le32(i + 1);
    }
    return b;
}

// One logged request: a name and up to two integers; bools arrive as 0 or 1, and unused slots stay
// 0.
struct Call {
    std::string what;
    int a = 0;
    int b = 0;
};

class RecordingHost : public WindowHost {
  public:
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    void ShowWarning(const std::u16string& text) override { warnings.push_back(text); }
    // Counts every pump and then runs the test's hook, so a test can make events arrive while the
    // window waits inside a pump.
    void ProcessPendingMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    void RepaintNow() override {
        calls.push_back({"RepaintNow"});
        if (onRepaint) onRepaint();
    }
    void HideToTray() override { calls.push_back({"HideToTray"}); }
    void Minimize() override { calls.push_back({"Minimize"}); }
    void ShowAboutModal(const std::u16string& title) override { aboutTitles.push_back(title); }
    void SetWindowSize(int w, int h) override { calls.push_back({"SetWindowSize", w, h}); }
    // Logs only the byte count, so the window's 64-byte default region shows up as 64.
    void SetWindowRegion(const std::vector<uint8_t>& data) override {
        calls.push_back({"SetWindowRegion", static_cast<int>(data.size())});
    }
    void SetClientSize(int w, int h) override { calls.push_back({"SetClientSize", w, h}); }
    // Fixed metrics independent of the font: 7 pixels per UTF-16 unit and 13 high, so u"Hello"
    // measures 35 by 13.
    TextSize MeasureText(const std::u16string& text, const Font&) override {
        return {static_cast<int>(text.size()) * 7, 13};
    }

    std::function<void()> onRepaint;
    // What the messages waiting at a pump do.
    std::function<void()> onPump;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> warnings;
    std::vector<std::u16string> aboutTitles;
    std::vector<Call> calls;
    int pumps = 0;
};

// Keeps the state the way the settings pages would and records what was asked.
class RecordingActions : public PageActions {
  public:
    PanelState State() const override { return state; }
    // Known tags change their PanelState field; any other tag changes no state but is still
    // logged, with on stored as 0 or 1.
    void SetSwitch(int tag, bool on) override {
        switch (tag) {
            case 7:
                state.eqEnable = on;
                break;
            case 8:
                state.d3Enable = on;
                break;
            case 13:
                state.fbm = on;
                break;
            case 21:
                state.micBoost = on;
                break;
            case 22:
                state.micMute = on;
                break;
            case 47:
                state.virtualEnable = on;
                break;
            case 49:
                state.rotateClockwise = on;
                break;
            case 50:
                state.rotateCounterclockwise = on;
                break;
            case 51:
                state.ledOn = on;
                break;
        }
        calls.push_back({"SetSwitch", tag, on});
    }
    void SelectPreset(int preset) override {
        state.currentPreset = preset;
        calls.push_back({"SelectPreset", preset});
    }
    void SelectEffect(int effect) override {
        state.currentEffect = effect;
        calls.push_back({"SelectEffect", effect});
    }
    void SetLinkMode(int tag, int mode) override {
        (tag == 14 ? state.alphaLinkMode : state.betaLinkMode) = mode;
        calls.push_back({"SetLinkMode", tag, mode});
    }
    void SetSyncToDevice(bool on, SettingsPage page) override {
        state.syncToDevice = on;
        calls.push_back({"SetSyncToDevice", on, static_cast<int>(page)});
    }
    void ResetClicked(int tag) override { calls.push_back({"ResetClicked", tag}); }
    void SaveProfile() override { calls.push_back({"SaveProfile"}); }
    void LoadProfile() override { calls.push_back({"LoadProfile"}); }
    void PageShown(SettingsPage page) override {
        calls.push_back({"PageShown", static_cast<int>(page)});
    }
    void StartLevelCapture() override { calls.push_back({"StartLevelCapture"}); }
    void StopLevelCapture() override { calls.push_back({"StopLevelCapture"}); }
    // Logs the page and only the y of the press; the control id is dropped.
    void BarPressed(SettingsPage page, ControlId, Point p) override {
        calls.push_back({"BarPressed", static_cast<int>(page), p.y});
    }
    // Logs the new position; the control and page are kept apart so a test can check which control
    // moved.
    void DragMoved(SettingsPage page, ControlId control, int left, int top) override {
        calls.push_back({"DragMoved", left, top});
        lastDragged = control;
        lastDragPage = static_cast<int>(page);
    }
    void PlaceSliders() override { calls.push_back({"PlaceSliders"}); }
    void RescaleSpeakers(double factor) override { rescaleFactors.push_back(factor); }

    // The logged names in call order, for asserting a whole sequence in one comparison.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.what);
        return names;
    }

    PanelState state;
    std::vector<Call> calls;
    std::vector<double> rescaleFactors;
    // Stay 0 and -1 until the first DragMoved call.
    ControlId lastDragged = 0;
    int lastDragPage = -1;
};

// Ends in a backslash, so file and folder names are appended directly.
inline const std::u16string kAppDir = u"C:\\Program Files\\Tonedeck\\";
inline const std::u16string kUserFile =
    u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";

// Default values feed the generated slider and virtual-centre keys.
struct SkinSpec {
    std::string name;
    std::string prefix;  // picture files are <prefix><key>.png
    int eqTop = 40;
    int eqRange = 100;
    int micTop = 93;
    int micRange = 120;
    int radius = 80;
    // An override replaces the generated value, and an empty override drops that key from the INI.
    std::map<std::string, std::string> overrides;  // key -> raw value (empty: key left out)
    // Appended verbatim after the [MainLable] header, so its lines must carry their own \r\n
    // endings.
    std::string mainLable;                         // extra lines for [MainLable]
};

class WindowWorld {
  public:
    WindowWorld() {
        config.AppDir = kAppDir;
        config.SkinFolderName = u"Skin";
        config.LanguageFolderName = u"Language";
        config.InstallFolderName = u"Tonedeck";
        // The machine-wide file sets RegionCut=0 and maps language names to folders; the user file
        // picks the English language and the Blue skin.
        files.PutFile(kAppDir + u"AudioConfig.cfg",
                      "[Skin]\r\nRegionCut=0\r\n[MultiLanguageFolderMap]\r\nEnglish=English\r\n"
                      "deutsch=Deutsch\r\n");
        files.PutFile(kUserFile,
                      "[Language]\r\nDefaultLanguage=English\r\n[Skin]\r\nDefaultSkin=Blue\r\n");
        // Starts with a device present and syncing on, which tests can change before building the
        // window.
        actions.state.devicePresent = true;
        actions.state.syncToDevice = true;
    }

    // Writes <AppDir>Skin\<name>\SkinSetting.ini with one line per key from SkinKeys(), plus that
    // folder's pictures and MainForm_Frame.rgn.
    void AddSkin(const SkinSpec& skin) {
        std::string ini;
        std::string section;
        const std::u16string folder = kAppDir + u"Skin\\" + Utf8ToU16(skin.name) + u"\\";
        for (const SkinKey& key : SkinKeys()) {
            std::string sectionName = U16ToUtf8(key.section);
            // A section header is written whenever the section changes from the previous key's.
            // Keys of one section that are not adjacent in SkinKeys() would therefore repeat that
            // section.
            if (sectionName != section) {
                ini += "[" + sectionName + "]\r\n";
                section = sectionName;
            }
            std::string keyName = U16ToUtf8(key.key);
            std::string value;
            switch (key.kind) {
                case SkinKeyKind::Image: {
                    std::string file = skin.prefix + keyName + ".png";
                    value = file;
                    // Each picture is a 30 by 20 PNG, written both in the skin folder and in its
                    // 3D subfolder.
                    files.PutFile(folder + Utf8ToU16(file), Png(30, 20));
                    files.PutFile(folder + u"3D\\" + Utf8ToU16(file), Png(30, 20));
                    break;
                }
                case SkinKeyKind::BackNotebook:
                    value = "20,112,760,336";
                    break;
                case SkinKeyKind::PanelSize:
                    value = "760,336";
                    break;
                case SkinKeyKind::EqSlider:
                    // With the defaults this gives "40,100"; VirtualCenter gives "168,147,80".
                    value = std::to_string(skin.eqTop) + "," + std::to_string(skin.eqRange);
                    break;
                case SkinKeyKind::MicSlider:
                    value = std::to_string(skin.micTop) + "," + std::to_string(skin.micRange);
                    break;
                case SkinKeyKind::MicProgressLength:
                    value = "300";
                    break;
                case SkinKeyKind::VirtualCenter:
                    value = "168,147," + std::to_string(skin.radius);
                    break;
            }
            if (auto found = skin.overrides.find(keyName); found != skin.overrides.end()) {
                value = found->second;
            }
            if (!value.empty()) ini += keyName + "=" + value + "\r\n";
        }
        ini += "[MainLable]\r\n" + skin.mainLable;
        files.PutFile(folder + u"SkinSetting.ini", ini);
        files.PutFile(folder + u"MainForm_Frame.rgn", Region(400, 300, 2, 2));
    }

    // Each label value is the tag, a space and the key name, for example "EN Caption" for key
    // Caption, so a test can tell which language a text came from.
    void AddLanguage(const std::string& name, const std::string& tag,
                     const std::string& extra = {}) {
        std::string ini =
            "[GlobalFont]\r\nColorUp=0x00FFFFFF\r\nColorDown=0x000000FF\r\n"
            "Font=Arial\r\nFontSize=9\r\n";
        // One section each: the profile functions read only the first of a name.
        for (const char* section : {"Main", "EQ", "3D", "Effect", "Mic", "Virtual7ch1", "About"}) {
            ini += std::string("[") + section + "]\r\n";
            for (const LabelKey& key : LabelKeys()) {
                // Label keys whose section is not one of the seven listed are never written.
                if (U16ToUtf8(key.section) != section) continue;
                ini += U16ToUtf8(key.key) + "=" + tag + " " + U16ToUtf8(key.key) + "\r\n";
            }
        }
        // Appended after every generated section, as raw INI text.
        ini += extra;
        files.PutFile(kAppDir + u"Language\\" + Utf8ToU16(name) + u"\\Language.ini", ini);
    }

    // Created on first use from the current files and config; later calls return the same window
    // until a test resets the pointer.
    MainWindow& Window() {
        if (!window) {
            window = std::make_unique<MainWindow>(
                WindowPorts{profiles, files, system, pictures, host, actions}, config, 6);
        }
        return *window;
    }

    ControlId Id(std::u16string_view name) { return Window().Controls().Get(name); }
    Control& At(std::u16string_view name) { return Window().Controls()[Id(name)]; }
    std::string PictureOf(std::u16string_view name) {
        auto path = U16ToUtf8(At(name).picture);
        // Keeps only the file name; a path with no backslash gives npos + 1 = 0, so the whole
        // string is returned.
        return path.substr(path.rfind('\\') + 1);
    }

    // Declared first so it is constructed before profiles and pictures, which are initialised with
    // it; members are constructed in declaration order.
    SimFileSystem files;
    EmulatedProfileStore profiles{files};
    SimSystemInfo system;
    FilePictureSource pictures{files};
    RecordingHost host;
    RecordingActions actions;
    AudioConfig config;
    // Declared last, so it is destroyed before the members that were passed to its constructor.
    std::unique_ptr<MainWindow> window;
};

}  // namespace tonedeck::testing_window
