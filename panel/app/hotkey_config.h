#pragma once
// The per-user hotkeys: the section [Hotkeys] of the user's AudioConfig.cfg, one line per action,
// "PresetS1=Ctrl+Alt+1". A line that cannot be used is reported with its number and skipped; the
// others still count.

#include <string>
#include <string_view>
#include <vector>

#include "panel/app/quick_actions.h"
#include "ports/file_system.h"

namespace tonedeck {

inline constexpr std::u16string_view kHotkeySection = u"Hotkeys";

// Modifier bits, the values RegisterHotKey takes.
inline constexpr unsigned kHotkeyAlt = 0x1;
inline constexpr unsigned kHotkeyCtrl = 0x2;
inline constexpr unsigned kHotkeyShift = 0x4;
inline constexpr unsigned kHotkeyWin = 0x8;

struct HotkeyChord {
    unsigned modifiers = 0;
    unsigned virtualKey = 0;
    bool operator==(const HotkeyChord&) const = default;
};

// "Ctrl+Alt+Shift+Win+Key" with the key's own spelling, whatever the line wrote.
std::u16string ChordText(const HotkeyChord& chord);

// Written after the key ("PresetS3=Alt+F4 !"), it takes a key that Windows and most programs use.
inline constexpr char16_t kHotkeyTakeAnyway = u'!';
// Alt+F4, Alt+Tab, Ctrl+C, Win+L and the like: taken from everything else while the panel runs.
bool WindowsUsesChord(const HotkeyChord& chord);

struct HotkeyBinding {
    QuickAction action;
    HotkeyChord chord;
    int line;
};

enum class HotkeyProblem {
    NoEquals,         // not "name=value"
    UnknownAction,    // `name` is the action written
    NoKey,            // modifiers only
    UnknownKey,       // `name` is the part that names nothing
    TwoKeys,          // two keys that are no modifiers
    DuplicateAction,  // `name` is the action; `firstLine` has it
    DuplicateKey,     // `name` is the chord; `firstLine` has it
    WindowsKey,       // `name` is the chord, one WindowsUsesChord and the line did not insist
};

struct HotkeyError {
    int line;
    HotkeyProblem problem;
    std::u16string name;
    int firstLine = 0;
    bool operator==(const HotkeyError&) const = default;
};

struct HotkeyConfig {
    std::vector<HotkeyBinding> bindings;
    std::vector<HotkeyError> errors;
};

// The first [Hotkeys] section of the file's text, found and split into lines as the
// private-profile functions do; lines count from 1 in the whole file. An empty value leaves the
// action without a key and is no error; text after a ';' is a comment.
HotkeyConfig ParseHotkeys(std::u16string_view fileText);
// Read as the user's other choices are (ReadUserDocument); a missing file has no hotkeys.
HotkeyConfig LoadHotkeys(FileSystem& files, const std::u16string& path);

}  // namespace tonedeck
