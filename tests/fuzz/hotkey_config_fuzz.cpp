// LoadHotkeys on any user AudioConfig.cfg: every binding it keeps is one RegisterHotKey can take,
// at most one per action and per chord, and the chord's own spelling (marked when Windows uses
// the key) reads back as itself.

#include "fuzz_check.h"
#include "panel/app/hotkey_config.h"
#include "platform/sim/sim_file_system.h"

using namespace tonedeck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = u"C:\\Users\\Fuzz\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";
    SimFileSystem files;
    files.PutFile(path, fuzz::Bytes(data, size));
    const HotkeyConfig config = LoadHotkeys(files, path);

    constexpr unsigned kModifiers = kHotkeyAlt | kHotkeyCtrl | kHotkeyShift | kHotkeyWin;
    int lastLine = 0;
    for (std::size_t i = 0; i < config.bindings.size(); ++i) {
        const HotkeyBinding& binding = config.bindings[i];
        FUZZ_CHECK(binding.line > lastLine);
        lastLine = binding.line;
        FUZZ_CHECK(binding.chord.virtualKey > 0 && binding.chord.virtualKey < 0x100);
        FUZZ_CHECK((binding.chord.modifiers & ~kModifiers) == 0);
        for (std::size_t j = 0; j < i; ++j) {
            FUZZ_CHECK(config.bindings[j].action != binding.action);
            FUZZ_CHECK(!(config.bindings[j].chord == binding.chord));
        }
        std::u16string line = u"[Hotkeys]\nLed=" + ChordText(binding.chord);
        if (WindowsUsesChord(binding.chord)) line += kHotkeyTakeAnyway;
        const HotkeyConfig again = ParseHotkeys(line);
        FUZZ_CHECK(again.errors.empty() && again.bindings.size() == 1);
        FUZZ_CHECK(again.bindings[0].chord == binding.chord);
    }
    for (const HotkeyError& error : config.errors) FUZZ_CHECK(error.line >= 1);
    return 0;
}
