// LoadLanguageTable and LoadSkinLabelStyles on any Language.ini / SkinSetting.ini, through the
// emulated private-profile functions; every entry then styles its label of the shipped windows.

#include "fuzz_check.h"
#include "panel/window/label_style.h"
#include "panel/window/language_table.h"
#include "panel/window/window_definition.h"
#include "panel/window/window_errors.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_file_system.h"

using namespace tonedeck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once per process and copied into main and about for each input, so styling from one
    // input never reaches the next.
    static const ControlModel kMain = MainWindowDefinition();
    static const ControlModel kAbout = AboutWindowDefinition();
    SimFileSystem files;
    files.PutFile(u"C:\\Program Files\\Tonedeck\\Language\\Fuzz\\Language.ini",
                  fuzz::Bytes(data, size));
    // Both loaders read through this store, which serves the one file put above under the same
    // path.
    EmulatedProfileStore profiles(files);

    LanguageTable table;
    try {
        LoadLanguageTable(profiles, u"C:\\Program Files\\Tonedeck\\Language\\Fuzz\\Language.ini",
                          table);
        // The same bytes as a skin's settings restyle the seven skin keys.
        LoadSkinLabelStyles(profiles, u"C:\\Program Files\\Tonedeck\\Language\\Fuzz\\Language.ini",
                            table);
    } catch (const InvalidIntegerError&) {
        // Input holding a non-integer where an integer is read ends here as an accepted outcome;
        // the checks below run only when both loads finished.
        return 0;
    }
    FUZZ_CHECK(table.global.fontName.size() <= kFontNameChars);
    ControlModel main = kMain;
    ControlModel about = kAbout;
    // Each label is styled once per factor, so every entry meets two different scales.
    const double scales[] = {FontScaleFactor(96, 6), FontScaleFactor(144, 5)};
    for (const LabelKey& key : LabelKeys()) {
        LabelStyleEntry& entry = table.Entry(key.key);
        FUZZ_CHECK(entry.caption.size() <= kCaptionChars);
        FUZZ_CHECK(entry.fontName.size() <= kFontNameChars);
        // A key with no label still has its lengths checked but styles no control.
        if (key.label.empty()) continue;
        // A label not found in the main window is looked up in the about window.
        ControlModel& controls = main.Find(key.label) ? main : about;
        for (double scale : scales) {
            // The parity of the input length picks the boolean, so both values are reached across
            // inputs.
            ApplyLabelStyle(entry, table.global, controls[controls.Get(key.label)], size % 2 == 0,
                            scale, nullptr);
        }
    }
    return 0;
}
