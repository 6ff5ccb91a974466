/*
 * Runs the main window's start-up and menu logic: the per-account language and skin choices, the
 * language and skin folder menus, the language table and skin settings, label styling, page-tab
 * placement, skin pictures, the window outline and the About window. Label styling reads
 * language_, which LoadLanguageTable fills and LoadSkinLabelStyles then overlays with the skin's
 * MainLable fields, so each language reload is followed by a skin-label reload before
 * ApplyLabelStyles. StartUp fixes the order of these steps and lets their errors propagate. The
 * menu handlers and OpenAbout catch WindowError and show its text through the host.
 */
#include "panel/window/main_window.h"

#include "common/plain_name.h"
#include "common/profile_io.h"
#include "common/text.h"
#include "common/user_file.h"
#include "panel/window/control_table.h"
#include "panel/window/label_style.h"
#include "panel/window/quick_texts.h"
#include "panel/window/value_rules.h"
#include "panel/window/window_definition.h"
#include "panel/window/window_region.h"
#include "ports/display_scale.h"

namespace tonedeck {

MainWindow::MainWindow(WindowPorts ports, const AudioConfig& config, OsClass osClass)
    : ports_(ports),
      config_(config),
      osClass_(osClass),
      controls_(MainWindowDefinition()),
      about_(AboutWindowDefinition()) {}

SettingsPage MainWindow::CurrentPage() const {
    // The page is the BackNotebook control's pageIndex, which PressPageTab writes.
    return static_cast<SettingsPage>(controls_[controls_.Get(u"BackNotebook")].pageIndex);
}

std::u16string MainWindow::SkinRootFolder() const {
    // The root folders end in a backslash so a skin or language name can be appended directly.
    return config_.AppDir + config_.SkinFolderName + u"\\";
}

// No separator follows the skin name; callers add "\\" themselves.
std::u16string MainWindow::SkinFolder() const { return SkinRootFolder() + currentSkin_; }

std::u16string MainWindow::LanguageRootFolder() const {
    return config_.AppDir + config_.LanguageFolderName + u"\\";
}

std::u16string MainWindow::UserChoicesFile() const {
    // With APPDATA unset, an empty string is passed to PerUserFolder.
    return PerUserFolder(ports_.system.Environment(u"APPDATA").value_or(u""), config_) +
           kAudioConfigFileName;
}

std::u16string MainWindow::SkinSettingsFile() const { return SkinFolder() + u"\\SkinSetting.ini"; }

std::u16string MainWindow::LanguageFile() const {
    return LanguageRootFolder() + currentLanguage_ + u"\\Language.ini";
}

std::u16string MainWindow::SkinPicturePath(const std::u16string& fileName,
                                           const std::u16string& subFolder) const {
    std::u16string folder = SkinFolder() + u"\\";
    if (!subFolder.empty()) folder += subFolder + u"\\";
    // With fileName "a.bmp" and subFolder "3D" the result is SkinFolder()\3D\a.bmp; an empty
    // subFolder gives SkinFolder()\a.bmp.
    return folder + fileName;
}

// ---- user choices and menus ----

std::optional<FileReadStatus> MainWindow::ReadUserChoices() {
    // The installation's own choices (the language picked in its installer) are the start of
    // every account; a name is a folder name only when it is plain.
    auto take = [this](const std::optional<std::u16string>& language,
                       const std::optional<std::u16string>& skin) {
        // A name that is not plain leaves the current choice as it was; a plain one is cut to
        // kChoiceNameChars (127).
        if (language && IsPlainName(*language))
            currentLanguage_ = language->substr(0, kChoiceNameChars);
        if (skin && IsPlainName(*skin)) currentSkin_ = skin->substr(0, kChoiceNameChars);
    };
    const std::u16string installed = config_.AppDir + kAudioConfigFileName;
    // Checked first because the profile reads below would take an oversized file as empty.
    RefuseOversizedFile(installed);
    std::u16string language, skin;
    ReadProfileStringToBuffer(ports_.profiles, installed, u"Language", u"DefaultLanguage",
                              language);
    ReadProfileStringToBuffer(ports_.profiles, installed, u"Skin", u"DefaultSkin", skin);
    take(language, skin);
    // Records the installation's language under kSetupLanguageKey, so a later start can tell
    // whether the installation has changed it.
    const UserValue taken{u"Language", kSetupLanguageKey, language};
    const std::u16string file = UserChoicesFile();
    if (!RecoverInterruptedSwap(ports_.files, file)) {
        // Every account gets its own file on its first start, made here with the user's own
        // rights (the installer never writes in a user's profile).
        const std::u16string folder = file.substr(0, file.rfind(u'\\'));
        ports_.files.CreateFolder(folder);
        std::vector<UserValue> values = UserChoiceValues();
        values.push_back(taken);
        // A failed first write is ignored; the account keeps the shipped choices for this run.
        static_cast<void>(WriteUserValues(ports_.files, file, values));
        return std::nullopt;
    }
    UserFileRead read = ReadUserFile(ports_.files, file);
    // On a read failure the choices stay those taken from the shipped file, and the status goes to
    // the caller.
    if (read.status != FileReadStatus::Ok) return read.status;
    const ProfileDocument choices(std::move(read.bytes), ProfileMarks::All);
    // The user's values replace the shipped ones, each only when present and plain.
    take(choices.Value(u"Language", u"DefaultLanguage"), choices.Value(u"Skin", u"DefaultSkin"));
    // An installation since the last start that picked another language: the account takes it
    // once, and keeps whatever it picks afterwards. A file from before this was noted keeps its
    // language.
    const auto seen = choices.Value(u"Language", kSetupLanguageKey);
    // Example: shipped language X and stored SetupLanguage X write nothing. Shipped Y with stored
    // X makes the account take Y and writes SetupLanguage=Y and DefaultLanguage=Y. A file with no
    // SetupLanguage gets only SetupLanguage=Y and keeps its own DefaultLanguage.
    if (language.empty() || (seen && *seen == language)) return std::nullopt;
    std::vector<UserValue> values{taken};
    if (seen) {
        // Passing nullopt for the skin keeps the skin read from the user's file.
        take(language, std::nullopt);
        // Writes currentLanguage_, so a shipped name that is not plain leaves the file's own
        // language in place.
        values.push_back({u"Language", u"DefaultLanguage", currentLanguage_});
    }
    static_cast<void>(WriteUserValues(ports_.files, file, values));
    return std::nullopt;
}

// Language comes before Skin; ReadUserChoices appends the SetupLanguage value after these on a
// first start.
std::vector<UserValue> MainWindow::UserChoiceValues() const {
    return {{u"Language", u"DefaultLanguage", currentLanguage_},
            {u"Skin", u"DefaultSkin", currentSkin_}};
}

void MainWindow::SaveUserChoices() {
    const std::u16string file = UserChoicesFile();
    // The folder is created before each write, so saving does not rely on ReadUserChoices having
    // created it.
    ports_.files.CreateFolder(file.substr(0, file.rfind(u'\\')));
    // The returned failure's reason fills the language's ChoicesNotSaved text, together with the
    // file path.
    if (auto failure = WriteUserValues(ports_.files, file, UserChoiceValues())) {
        throw FileLoadError(FillIn(quickTexts_.Text(u"ChoicesNotSaved"),
                                   {{u"file", file}, {u"reason", failure->reason}}));
    }
}

namespace {

// Throws when the menu is empty. Otherwise it checks the item whose name equals `current`, or item
// 0 when none matches; for example, names {A, B, C} check B for "B" and A for "Z". `current`
// itself is not changed.
void CheckMatchOrFirst(std::vector<MenuItem>& menu, const std::vector<std::u16string>& names,
                       const std::u16string& current, const char16_t* what,
                       const std::u16string& folder) {
    if (menu.empty()) {
        throw FileLoadError(u"No " + std::u16string(what) + u" folders in \"" + folder + u"\".");
    }
    std::size_t checked = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == current) {
            checked = i;
            break;
        }
    }
    menu[checked].checked = true;
}

}  // namespace

int MainWindow::BuildLanguageMenu() {
    languageMenu_.clear();
    languageMap_.clear();
    const std::u16string root = LanguageRootFolder();
    const std::u16string config = config_.AppDir + kAudioConfigFileName;
    for (const auto& folder : ListMenuFolders(ports_.files, root)) {
        std::u16string display;
        // Each folder's menu caption is looked up in the shipped config's MultiLanguageFolderMap
        // section under the folder name.
        ReadProfileStringToBuffer(ports_.profiles, config, u"MultiLanguageFolderMap", folder,
                                  display);
        // languageMap_ keeps each folder at the same index as its menu item; LanguageMenuClick
        // relies on this pairing.
        languageMap_.push_back(folder);
        languageMenu_.push_back({display, false});
    }
    CheckMatchOrFirst(languageMenu_, languageMap_, currentLanguage_, u"language", root);
    // When this returns, the count is at least 1, because an empty menu has already thrown.
    return static_cast<int>(languageMenu_.size());
}

int MainWindow::BuildSkinMenu() {
    skinMenu_.clear();
    const std::u16string root = SkinRootFolder();
    std::vector<std::u16string> names = ListMenuFolders(ports_.files, root);
    // Skin menu captions are the folder names themselves.
    for (const auto& name : names) skinMenu_.push_back({name, false});
    CheckMatchOrFirst(skinMenu_, names, currentSkin_, u"skin", root);
    return static_cast<int>(skinMenu_.size());
}

void MainWindow::SkinMenuClick(std::size_t index) {
    // The stored caption stands in for the caption the menu system would report.
    if (index < skinMenu_.size()) SkinMenuClick(index, skinMenu_[index].caption);
}

void MainWindow::SkinMenuClick(std::size_t index, const std::u16string& shownCaption) {
    if (index >= skinMenu_.size()) return;
    for (auto& item : skinMenu_) item.checked = false;
    skinMenu_[index].checked = true;
    // The skin name is taken from the shown caption with its "&" accelerator marks removed, not
    // from skinMenu_.
    currentSkin_ = RemoveAccelerators(shownCaption).substr(0, kChoiceNameChars);
    try {
        // Settings load before ApplySkin uses them. The skin's label overlay is read again before
        // labels are styled, then sliders and speakers follow the new layout.
        LoadSkinSettings();
        ApplySkin();
        LoadSkinLabelStyles();
        ApplyLabelStyles();
        ports_.actions.PlaceSliders();
        const SkinLayout& layout = skin_.layout;
        // A skin with no speaker field leaves the speakers at their stored distances.
        double factor = layout.PreviousSpeakerRadius == 0
                            ? 1.0
                            : static_cast<double>(layout.SpeakerRadius) /
                                  static_cast<double>(layout.PreviousSpeakerRadius);
        // Example: a previous radius of 100 and a new radius of 150 scale the speakers by 1.5.
        ports_.actions.RescaleSpeakers(factor);
        // The choice is saved only after every earlier step succeeded; an exception skips it.
        SaveUserChoices();
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

void MainWindow::LanguageMenuClick(std::size_t index) {
    if (index >= languageMenu_.size()) return;
    for (auto& item : languageMenu_) item.checked = false;
    languageMenu_[index].checked = true;
    std::size_t first = index;
    for (std::size_t i = 0; i < languageMenu_.size(); ++i) {
        // With duplicate captions, the folder of the first item carrying that caption is used. For
        // example, items 0 and 2 both shown as the same name map to languageMap_[0], while item 2
        // stays checked.
        if (languageMenu_[i].caption == languageMenu_[index].caption) {
            first = i;
            break;
        }
    }
    currentLanguage_ = languageMap_[first];
    try {
        // Reloading the language replaces the label table, so the skin's label fields are read
        // again after it and override the language's fields.
        LoadLanguageTable();
        LoadSkinLabelStyles();
        ApplyLabelStyles();
        SaveUserChoices();
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

// ---- language and label styles ----

void MainWindow::RefuseOversizedFile(const std::u16string& file) {
    std::vector<uint8_t> bytes;
    // Only TooLarge is refused; a missing or unreadable file is left to the profile reads that
    // follow.
    if (const FileReadStatus status = ports_.files.ReadWholeFile(file, bytes);
        status == FileReadStatus::TooLarge) {
        throw FileLoadError(FileProblemText(file, ReadFailure(status)));
    }
}

void MainWindow::LoadLanguageTable() {
    // The table, the accessible names and the quick texts are all read from the same Language.ini,
    // after the size check.
    RefuseOversizedFile(LanguageFile());
    tonedeck::LoadLanguageTable(ports_.profiles, LanguageFile(), language_);
    accessibleNames_.Load(ports_.profiles, LanguageFile());
    quickTexts_.Load(ports_.profiles, LanguageFile());
}

void MainWindow::LoadSkinLabelStyles() {
    RefuseOversizedFile(SkinSettingsFile());
    tonedeck::LoadSkinLabelStyles(ports_.profiles, SkinSettingsFile(), language_);
}

// The Windows side scales the whole window, text included, with its monitor's density: the labels
// are styled for the 96-dpi layout, so that text keeps its size against the pictures.
double MainWindow::FontScale() { return FontScaleFactor(kModelDpi, osClass_); }

void MainWindow::StyleLabel(std::u16string_view key, std::u16string_view label, bool selected) {
    // `key` picks the style entry in language_; `label` names the control it is applied to.
    ApplyLabelStyle(language_.Entry(key), language_.global, controls_[controls_.Get(label)],
                    selected, FontScale(), &ports_.host);
}

bool MainWindow::Selected(std::optional<int> showsTag, const PanelState& state) const {
    const TaggedControl* control = showsTag ? ControlForTag(*showsTag) : nullptr;
    // A label shows as selected only when it has a tag, that tag has a control, and the control's
    // state is on for the current page.
    return control && StateOf(*control, state, CurrentPage()).on;
}

void MainWindow::ChainPageTabs() {
    // Left to right, each bevel at the right edge of the tab before it and each tab 5 pixels
    // right of its bevel. The 3D tab and its bevel (Bevel1) join only while the language gives
    // the tab a caption; otherwise both stay out of sight.
    auto at = [&](std::u16string_view name) -> Control& { return controls_[controls_.Get(name)]; };
    const bool with3D = at(u"Page3DLabel").visible;
    at(u"Bevel1").visible = with3D;
    struct Link {
        std::u16string_view bevel;
        std::u16string_view tab;
    };
    const Link chain[] = {{u"Bevel1", u"Page3DLabel"},
                          {u"Bevel2", u"PageEffectLabel"},
                          {u"Bevel3", u"PageMicLabel"},
                          {u"Bevel4", u"PageVirtual7p1Label"}};
    // The chain starts at PageEQLabel's right edge, and every bevel takes PageEQLabel's top.
    // Example: EQ at left 10 with width 60 and no 3D tab puts Bevel2 at 70; a bevel width of 2
    // then puts PageEffectLabel at 77.
    const Control* previous = &at(u"PageEQLabel");
    const int top = previous->top;
    for (const Link& link : chain) {
        // When 3D is hidden, Bevel1 and Page3DLabel keep their old positions and the chain
        // continues from the EQ tab.
        if (link.tab == u"Page3DLabel" && !with3D) continue;
        Control& bevel = at(link.bevel);
        bevel.left = previous->left + previous->width;
        bevel.top = top;
        Control& tab = at(link.tab);
        tab.left = bevel.left + bevel.width + 5;
        previous = &tab;
    }
}

void MainWindow::ApplyLabelStyles() {
    const PanelState state = ports_.actions.State();
    const auto& keys = LabelKeys();
    auto style = [&](std::u16string_view key) {
        const LabelKey& entry = keys[LabelSlot(key)];
        StyleLabel(entry.key, entry.label, Selected(entry.showsTag, state));
    };
    // The menu and page-tab labels are styled before ChainPageTabs, which reads their positions,
    // widths and Page3DLabel's visibility.
    for (auto key : {u"LabelMenu1", u"LabelMenu2", u"LabelMenu3", u"LabelPageEQ", u"LabelPage3D",
                     u"LabelPageEffect", u"LabelPageMic", u"LabelPageVirtual7ch1"}) {
        style(key);
    }
    ChainPageTabs();
    ApplyDeviceLabel(state.devicePresent);
    style(u"LabelSX");
    if (state.currentPreset >= 1 && state.currentPreset <= 4) {
        // Preset 3 gives the key "LabelEQS3". Values outside 1 to 4 leave SXLabel with the caption
        // just styled from LabelSX.
        const std::u16string presetKey =
            u"LabelEQS" + std::u16string(1, u'0' + state.currentPreset);
        controls_[controls_.Get(u"SXLabel")].caption = language_.Entry(presetKey).caption;
    }
    for (auto key : {u"LabelSync", u"LabelSetting", u"LabelFeatures", u"LabelCompanyName"}) {
        style(key);
    }
    // The equalizer, 3D, room-effect and microphone labels, then the virtual 7.1 ones.
    for (const LabelKey& key : keys) {
        // Keys of the Main and About sections are skipped here; the rest are styled in LabelKeys
        // order.
        if (key.section == u"Main" || key.section == u"About") continue;
        style(key.key);
        if (key.key == u"LabelMicValue") {
            // After styling, the mic value label's caption is replaced by the current gain written
            // as a decimal.
            controls_[controls_.Get(u"MicValueLabel")].caption =
                Utf8ToU16(std::to_string(state.micGain));
        }
    }
}

void MainWindow::ApplyDeviceLabel(bool present) {
    // The presence flag picks the caption key; the device label is never drawn as selected.
    StyleLabel(present ? u"LabelActive" : u"LabelUnactive", u"DeviceActiveLabel", false);
    ShowSyncAvailability(present);
}

void MainWindow::ShowSyncAvailability(bool devicePresent) {
    PanelState state = ports_.actions.State();
    // The passed-in presence overrides the panel state, so availability follows the caller's value
    // even before the state reports it.
    state.devicePresent = devicePresent;
    const bool can = StateOf(*ControlForTag(tags::kSync), state, CurrentPage()).available;
    controls_[controls_.Get(u"SyncLabel")].enabled = can;
    controls_[controls_.Get(u"SyncImage")].enabled = can;
}

void MainWindow::ShowSyncToDevice(bool on) { controls_[controls_.Get(u"SyncImage")].visible = on; }

// ---- skin ----

void MainWindow::LoadSkinSettings() {
    RefuseOversizedFile(SkinSettingsFile());
    tonedeck::LoadSkinSettings(ports_.profiles, SkinSettingsFile(), skin_, controls_);
}

void MainWindow::ApplySkin() {
    const PanelState state = ports_.actions.State();
    for (const SkinPicture& picture : SkinPictures()) {
        std::size_t choice = 0;
        // Always and EmptyBar use key 0. ShowsState uses the picture index of the control's state.
        // EffectPicture uses currentEffect − 1 (effect 3 gives key 2) and skips the picture
        // entirely for effects outside 1 to 5.
        switch (picture.rule) {
            case PictureRule::Always:
            case PictureRule::EmptyBar:
                break;
            case PictureRule::ShowsState: {
                const int tag = controls_[controls_.Get(picture.control)].tag;
                choice = StateOf(*ControlForTag(tag), state, CurrentPage()).picture;
                break;
            }
            case PictureRule::EffectPicture:
                if (state.currentEffect < 1 || state.currentEffect > 5) continue;
                choice = static_cast<std::size_t>(state.currentEffect - 1);
                break;
        }
        SkinImageEntry& entry = skin_.Entry(picture.section, picture.keys[choice]);
        if (picture.rule == PictureRule::EmptyBar) {
            // The zero width is written into skin_'s stored entry, so later uses of that entry see
            // it too.
            entry.width = 0;
            entry.widthGiven = true;
        }
        ApplySkinImage(entry, controls_[controls_.Get(picture.control)],
                       SkinPicturePath(entry.fileName), ports_.pictures);
    }
    // Fixed pictures and the outline follow the state-dependent pictures.
    ApplyFixedSkinPictures();
    WindowOutlineStep();
}

void MainWindow::ApplyFixedSkinPictures() {
    for (ControlId id = 0; id < controls_.size(); ++id) {
        Control& control = controls_[id];
        if (control.skinPicture.empty()) continue;
        // A skin made before the picture existed leaves the control without one; its
        // visibility belongs to the state it shows, not to the skin.
        const std::u16string path = SkinPicturePath(control.skinPicture);
        // A missing file clears the control's picture but leaves its visibility unchanged.
        if (!ports_.files.FileExists(path)) {
            control.picture.clear();
            continue;
        }
        const PictureSize size = ports_.pictures.Load(path);
        control.picture = path;
        control.pictureWidth = size.width;
        control.pictureHeight = size.height;
    }
}

void MainWindow::StartUp() {
    // The menus run first so the current names are checked against the folders. Labels are styled
    // once before the skin settings load and again after ApplySkin.
    BuildLanguageMenu();
    BuildSkinMenu();
    LoadLanguageTable();
    LoadSkinLabelStyles();
    ApplyLabelStyles();
    WindowOutlineStep();
    LoadSkinSettings();
    ApplySkin();
    LoadSkinLabelStyles();
    ApplyLabelStyles();
}

// ---- window outline ----

void MainWindow::WindowOutlineStep() {
    std::u16string value;
    ReadProfileStringToBuffer(ports_.profiles, config_.AppDir + kAudioConfigFileName, u"Skin",
                              u"RegionCut", value);
    // A RegionCut value parsing to 0 turns the outline off.
    if (ParseInteger(value) == 0) return;
    // The region file has a fixed name in the current skin folder.
    LoadWindowRegion(SkinFolder() + u"\\MainForm_Frame.rgn");
}

void MainWindow::LoadWindowRegion(const std::u16string& path) {
    std::vector<uint8_t> bytes;
    if (const FileReadStatus status = ports_.files.ReadWholeFile(path, bytes);
        status == FileReadStatus::TooLarge) {
        throw FileLoadError(FileProblemText(path, ReadFailure(status)));
    } else if (status != FileReadStatus::Ok) {
        // Any status other than Ok or TooLarge gives a plain "Cannot open" message.
        throw FileLoadError(u"Cannot open file \"" + path + u"\".");
    }
    WindowRegion region = ParseRegionFile(bytes, path);
    // The window takes the region's parsed size, the host gets the raw region bytes, and the
    // client area takes the MainFormImage picture size as currently loaded.
    ports_.host.SetWindowSize(region.width, region.height);
    ports_.host.SetWindowRegion(bytes);
    const Control& background = controls_[controls_.Get(u"MainFormImage")];
    ports_.host.SetClientSize(background.pictureWidth, background.pictureHeight);
}

// ---- About ----

void MainWindow::OpenAbout() {
    // Without a device the About window does not open, and nothing is shown.
    if (!ports_.actions.State().devicePresent) return;
    try {
        // The title is the caption of LabelMenu3, the third menu button.
        const std::u16string title = language_.Entry(u"LabelMenu3").caption;
        ApplyLabelStyle(language_.Entry(u"LabelAbout"), language_.global,
                        about_[about_.Get(u"AboutLabel")], false, FontScale(), &ports_.host);
        const SkinImageEntry& logo = skin_.Entry(u"About", u"LogoImage");
        ApplySkinImage(logo, about_[about_.Get(u"LOGOQ7Image")], SkinPicturePath(logo.fileName),
                       ports_.pictures);
        ports_.host.ShowAboutModal(title);
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

}  // namespace tonedeck
