/*
 * Turns the lines of the [Hotkeys] section into bindings of actions to key chords, plus a list of
 * line errors. ParseHotkeys cuts comments, splits name from value, looks the action up and hands
 * the value to ParseChord. ParseChord splits the value at '+' into modifiers and one key. Parsed
 * chords are then checked against the chords Windows keeps and against earlier lines. ChordText
 * and KeyText write a chord back in one fixed spelling for reports.
 */
#include "panel/app/hotkey_config.h"

#include <optional>

#include "common/profile_text.h"
#include "common/text.h"
#include "common/user_file.h"

namespace tonedeck {

namespace {

struct NamedKey {
    std::u16string_view name;
    unsigned virtualKey;
};

// Keys whose name does not change with the keyboard layout; letters, digits and F1-F24 are
// made from their codes. The first spelling of a code is the one reports show.
constexpr NamedKey kNamedKeys[] = {
    {u"Space", 0x20},       {u"Enter", 0x0D},
    {u"Return", 0x0D},      {u"Tab", 0x09},
    {u"Esc", 0x1B},         {u"Escape", 0x1B},
    {u"Backspace", 0x08},   {u"Insert", 0x2D},
    {u"Ins", 0x2D},         {u"Delete", 0x2E},
    {u"Del", 0x2E},         {u"Home", 0x24},
    {u"End", 0x23},         {u"PageUp", 0x21},
    {u"PgUp", 0x21},        {u"PageDown", 0x22},
    {u"PgDn", 0x22},        {u"Up", 0x26},
    {u"Down", 0x28},        {u"Left", 0x25},
    {u"Right", 0x27},       {u"PrintScreen", 0x2C},
    {u"Pause", 0x13},       {u"ScrollLock", 0x91},
    {u"NumMultiply", 0x6A}, {u"NumPlus", 0x6B},
    {u"NumMinus", 0x6D},    {u"NumDecimal", 0x6E},
    {u"NumDivide", 0x6F},   {u"Plus", 0xBB},
    {u"Comma", 0xBC},       {u"Minus", 0xBD},
    {u"Period", 0xBE},      {u"VolumeMute", 0xAD},
    {u"VolumeDown", 0xAE},  {u"VolumeUp", 0xAF},
    {u"MediaNext", 0xB0},   {u"MediaPrevious", 0xB1},
    {u"MediaStop", 0xB2},   {u"MediaPlayPause", 0xB3},
};

constexpr unsigned kF1 = 0x70;
constexpr unsigned kNum0 = 0x60;

struct Modifier {
    std::u16string_view name;
    unsigned bit;
};

// Both spellings of a modifier give the same bit, and bits are or-ed, so "Ctrl+Control+1" is just
// Ctrl+1.
constexpr Modifier kModifiers[] = {{u"Ctrl", kHotkeyCtrl}, {u"Control", kHotkeyCtrl},
                                   {u"Alt", kHotkeyAlt},   {u"Shift", kHotkeyShift},
                                   {u"Win", kHotkeyWin},   {u"Windows", kHotkeyWin}};

// The number after `prefix` when `name` is the prefix and 1 to 2 digits, in [first, last].
std::optional<unsigned> Numbered(std::u16string_view name, std::u16string_view prefix,
                                 unsigned first, unsigned last) {
    // Only one or two digits may follow the prefix: with "F", "F7" and "F12" reach the digit loop,
    // while "F" and "F123" do not.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2) return std::nullopt;
    if (!EqualsIgnoreCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
    unsigned number = 0;
    for (char16_t c : name.substr(prefix.size())) {
        if (c < u'0' || c > u'9') return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    // A leading zero is refused only when there are two digits, so "F07" names nothing while
    // "Num0" is still the digit 0.
    if (name[prefix.size()] == u'0' && name.size() > prefix.size() + 1) return std::nullopt;
    if (number < first || number > last) return std::nullopt;
    return number;
}

// A single letter or digit, in either case, is its own code as an uppercase character, so "a"
// gives 'A'. After that come F1-F24 and the number pad, built from their base codes. The table is
// searched last, without regard to case.
std::optional<unsigned> KeyNamed(std::u16string_view name) {
    if (name.size() == 1) {
        const char16_t c = AsciiUpper(name)[0];
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return c;
    }
    if (auto f = Numbered(name, u"F", 1, 24)) return kF1 + *f - 1;
    for (std::u16string_view prefix : {u"Num", u"Numpad"}) {
        // Both prefixes are tried. "Numpad5" is too long for "Num" plus at most two digits, so
        // only "Numpad" reads it, giving kNum0 + 5.
        if (auto digit = Numbered(name, prefix, 0, 9)) return kNum0 + *digit;
    }
    for (const NamedKey& key : kNamedKeys) {
        if (EqualsIgnoreCase(key.name, name)) return key.virtualKey;
    }
    return std::nullopt;
}

std::optional<unsigned> ModifierNamed(std::u16string_view name) {
    for (const Modifier& modifier : kModifiers) {
        if (EqualsIgnoreCase(modifier.name, name)) return modifier.bit;
    }
    return std::nullopt;
}

// Tries the same kinds of key as KeyNamed. Among table entries sharing a code the first wins, so
// 0x0D writes "Enter", never "Return". A code no branch knows writes "?".
std::u16string KeyText(unsigned virtualKey) {
    if ((virtualKey >= u'A' && virtualKey <= u'Z') || (virtualKey >= u'0' && virtualKey <= u'9')) {
        return std::u16string(1, static_cast<char16_t>(virtualKey));
    }
    if (virtualKey >= kF1 && virtualKey < kF1 + 24) {
        return u"F" + Utf8ToU16(std::to_string(virtualKey - kF1 + 1));
    }
    if (virtualKey >= kNum0 && virtualKey < kNum0 + 10) {
        return u"Num" + std::u16string(1, static_cast<char16_t>(u'0' + virtualKey - kNum0));
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.virtualKey == virtualKey) return std::u16string(key.name);
    }
    return u"?";
}

struct UsedChord {
    unsigned modifiers;
    unsigned virtualKey;
};

constexpr unsigned kTab = 0x09;
constexpr unsigned kEsc = 0x1B;
constexpr unsigned kDelete = 0x2E;
constexpr unsigned kPrintScreen = 0x2C;

// Closing, switching and the task manager; help; the editing keys every program shares.
constexpr UsedChord kWindowsChords[] = {
    {kHotkeyAlt, kF1 + 3},
    {kHotkeyAlt, kTab},
    {kHotkeyAlt | kHotkeyShift, kTab},
    {kHotkeyCtrl | kHotkeyAlt, kTab},
    {kHotkeyAlt, kEsc},
    {kHotkeyCtrl, kEsc},
    {kHotkeyCtrl | kHotkeyShift, kEsc},
    {kHotkeyCtrl | kHotkeyAlt, kDelete},
    {0, kF1},
    {0, kPrintScreen},
    {kHotkeyAlt, kPrintScreen},
    {kHotkeyCtrl, 'A'},
    {kHotkeyCtrl, 'C'},
    {kHotkeyCtrl, 'S'},
    {kHotkeyCtrl, 'V'},
    {kHotkeyCtrl, 'X'},
    {kHotkeyCtrl, 'Y'},
    {kHotkeyCtrl, 'Z'},
};

struct ChordParse {
    HotkeyChord chord;
    std::optional<HotkeyProblem> problem;
    std::u16string name;
};

// Modifiers may come in any order and repeat, but only one part may be a key: "Ctrl+A+B" is
// TwoKeys and "Ctrl+Alt" is NoKey. The first bad part ends the parse, and `name` is set only for
// UnknownKey.
ChordParse ParseChord(std::u16string_view value) {
    ChordParse result;
    bool haveKey = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = value.find(u'+', start);
        const bool last = plus == std::u16string_view::npos;
        const std::u16string_view part =
            TrimBlanks(value.substr(start, last ? std::u16string_view::npos : plus - start));
        if (part.empty()) {
            // "Ctrl++1" most likely meant the plus key; "Ctrl+" ends without one.
            if (!last) {
                result.problem = HotkeyProblem::UnknownKey;
                result.name = u"+";
                return result;
            }
            // Breaking leaves haveKey as it was. So "Ctrl+" becomes NoKey below, while "1+" keeps
            // its key 1 with no modifiers.
            break;
        } else if (auto bit = ModifierNamed(part)) {
            result.chord.modifiers |= *bit;
        } else if (auto key = KeyNamed(part)) {
            if (haveKey) {
                result.problem = HotkeyProblem::TwoKeys;
                return result;
            }
            haveKey = true;
            result.chord.virtualKey = *key;
        } else {
            result.problem = HotkeyProblem::UnknownKey;
            result.name = std::u16string(part);
            return result;
        }
        if (last) break;
        start = plus + 1;
    }
    if (!haveKey) result.problem = HotkeyProblem::NoKey;
    return result;
}

}  // namespace

// Apart from Win with a letter, only an exact match counts. The modifiers must equal the table's,
// so Ctrl+C is taken but Ctrl+Shift+C and Win+1 are not.
bool WindowsUsesChord(const HotkeyChord& chord) {
    // Windows keeps Win with a letter for itself (lock, desktop, explorer, run, ...).
    const bool letter = chord.virtualKey >= u'A' && chord.virtualKey <= u'Z';
    if ((chord.modifiers & kHotkeyWin) && letter) return true;
    for (const UsedChord& used : kWindowsChords) {
        if (used.modifiers == chord.modifiers && used.virtualKey == chord.virtualKey) return true;
    }
    return false;
}

// Modifiers come out as Ctrl, Alt, Shift, Win whatever order the line used, so "shift+ctrl+a"
// reports as "Ctrl+Shift+A".
std::u16string ChordText(const HotkeyChord& chord) {
    std::u16string text;
    if (chord.modifiers & kHotkeyCtrl) text += u"Ctrl+";
    if (chord.modifiers & kHotkeyAlt) text += u"Alt+";
    if (chord.modifiers & kHotkeyShift) text += u"Shift+";
    if (chord.modifiers & kHotkeyWin) text += u"Win+";
    return text + KeyText(chord.virtualKey);
}

// Each line is checked in this order: comment cut, blank skip, '=', action name, empty value,
// chord, Windows's chords, then duplicates. The first check a line fails gives its only error, and
// that line adds no binding.
HotkeyConfig ParseHotkeys(std::u16string_view fileText) {
    HotkeyConfig config;
    for (const NumberedProfileLine& numbered : ProfileSectionLines(fileText, kHotkeySection)) {
        const int lineNumber = numbered.number;
        // No key is named with a ';': whatever follows it is the user's note.
        const std::u16string_view line =
            TrimBlanks(numbered.content.substr(0, numbered.content.find(u';')));
        if (line.empty()) continue;
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) {
            config.errors.push_back({lineNumber, HotkeyProblem::NoEquals, {}});
            continue;
        }
        const std::u16string_view name = TrimBlanks(line.substr(0, equals));
        std::u16string_view value = TrimBlanks(line.substr(equals + 1));
        // The '!' counts only as the last character of the trimmed value, with or without a blank
        // before it, so "Alt+F4 !" and "Alt+F4!" both become "Alt+F4". A value of just "!" ends up
        // empty and leaves the action without a key.
        const bool takeAnyway = !value.empty() && value.back() == kHotkeyTakeAnyway;
        if (takeAnyway) value = TrimBlanks(value.substr(0, value.size() - 1));
        const auto action = QuickActionNamed(name);
        if (!action) {
            config.errors.push_back(
                {lineNumber, HotkeyProblem::UnknownAction, std::u16string(name)});
            continue;
        }
        // The action is looked up before an empty value is skipped, so an unknown name is reported
        // even when it has no key.
        if (value.empty()) continue;
        const ChordParse chord = ParseChord(value);
        if (chord.problem) {
            config.errors.push_back({lineNumber, *chord.problem, chord.name});
            continue;
        }
        if (!takeAnyway && WindowsUsesChord(chord.chord)) {
            config.errors.push_back(
                {lineNumber, HotkeyProblem::WindowsKey, ChordText(chord.chord)});
            continue;
        }
        bool duplicate = false;
        for (const HotkeyBinding& earlier : config.bindings) {
            if (earlier.action == *action) {
                config.errors.push_back({lineNumber, HotkeyProblem::DuplicateAction,
                                         std::u16string(name), earlier.line});
            } else if (earlier.chord == chord.chord) {
                config.errors.push_back({lineNumber, HotkeyProblem::DuplicateKey,
                                         ChordText(chord.chord), earlier.line});
            } else {
                continue;
            }
            duplicate = true;
            break;
        }
        if (!duplicate) config.bindings.push_back({*action, chord.chord, lineNumber});
    }
    return config;
}

HotkeyConfig LoadHotkeys(FileSystem& files, const std::u16string& path) {
    return ParseHotkeys(ReadUserDocument(files, path).Text().text);
}

}  // namespace tonedeck
