/*
 * Holds the texts of the quick menu, the hotkey notifications and reports, and the file messages,
 * each under a key with an English default. LoadQuickTexts reads each listed key from the language
 * file's quick-control section into a QuickTexts. Text then returns the loaded text or falls back
 * to the English default. FillIn replaces {name} tokens in a fetched text with values, so a text
 * is fetched first and filled in afterwards.
 */
#include "panel/window/quick_texts.h"

#include <stdexcept>

#include "common/profile_io.h"

namespace tonedeck {

const std::vector<QuickTextKey>& QuickTextKeys() {
    // Built once on the first call and kept for the program's life; its order is the order in
    // which LoadQuickTexts reads the keys.
    static const std::vector<QuickTextKey> keys = {
        // Menu items; a preset's and a room effect's item also name it in notifications.
        {u"MenuPreset1", u"Preset S1"},
        {u"MenuPreset2", u"Preset S2"},
        {u"MenuPreset3", u"Preset S3"},
        {u"MenuPreset4", u"Preset S4"},
        {u"MenuNextPreset", u"Next preset"},
        {u"MenuEqualizer", u"Equalizer"},
        {u"Menu3D", u"3D sound"},
        {u"MenuRoomEffect", u"Room effect"},
        {u"MenuEffectNone", u"None"},
        {u"MenuEffectTheater", u"Theater"},
        {u"MenuEffectBathroom", u"Bathroom"},
        {u"MenuEffectLivingroom", u"Living room"},
        {u"MenuEffectStoneGallery", u"Stone gallery"},
        {u"MenuVirtual", u"Virtual 7.1"},
        {u"MenuMicMute", u"Mute microphone"},
        {u"MenuLed", u"LED"},
        {u"MenuLanguage", u"Language"},
        {u"MenuSkin", u"Skin"},
        {u"MenuClose", u"Close"},
        // Notifications after a hotkey.
        {u"NotifyEqualizerOn", u"Equalizer on"},
        {u"NotifyEqualizerOff", u"Equalizer off"},
        {u"Notify3DOn", u"3D sound on"},
        {u"Notify3DOff", u"3D sound off"},
        {u"NotifyEffect", u"Room effect: {effect}"},
        {u"NotifyVirtualOn", u"Virtual 7.1 on"},
        {u"NotifyVirtualOff", u"Virtual 7.1 off"},
        {u"NotifyMicMuted", u"Microphone muted"},
        {u"NotifyMicOn", u"Microphone on"},
        {u"NotifyLedOn", u"LED on"},
        {u"NotifyLedOff", u"LED off"},
        // The report of hotkeys that do not work.
        {u"HotkeyReport", u"Some hotkeys in {file} do not work:"},
        {u"HotkeyTaken", u"{key} ({action}) is in use by another program."},
        {u"HotkeyRefused", u"Windows refused {key} ({action}): {reason}"},
        {u"HotkeyLine", u"Line {line} was ignored: {problem}"},
        {u"HotkeyNoEquals", u"it is not of the form Action=Key."},
        {u"HotkeyUnknownAction", u"there is no action {name}."},
        {u"HotkeyNoKey", u"it names no key."},
        {u"HotkeyUnknownKey", u"{name} is no key name."},
        {u"HotkeyTwoKeys", u"it names more than one key."},
        {u"HotkeyDuplicateAction", u"{name} already has a key on line {first}."},
        {u"HotkeyDuplicateKey", u"{key} is already used on line {first}."},
        {u"HotkeyWindowsKey",
         u"{key} is used by Windows and most programs. To take it all the same, write {key} ! on "
         u"the line."},
        // The user's files: a save or read that failed, a file read only in part.
        {u"FileNotSaved", u"The sound settings could not be saved to \"{file}\": {reason}"},
        {u"FileNotRead", u"The sound settings could not be read from \"{file}\": {reason}"},
        {u"FileDamaged",
         u"Some settings in \"{file}\" could not be used and were left as they were:"},
        {u"FileNoSettings", u"\"{file}\" holds no sound settings."},
        {u"FileNotFound", u"There is no file \"{file}\"."},
        {u"FileKeptAside", u"The file as it was is kept as \"{file}\"."},
        {u"FileNotKeptAside", u"A copy of the file as it was could not be kept."},
        {u"ChoicesNotSaved",
         u"Your choice of language and skin could not be saved to \"{file}\": {reason}"},
    };
    return keys;
}

std::u16string QuickTexts::Text(std::u16string_view key) const {
    // A loaded text wins; a key without one falls back to its English default from the list.
    if (auto found = texts_.find(key); found != texts_.end()) return found->second;
    for (const QuickTextKey& entry : QuickTextKeys()) {
        if (entry.key == key) return std::u16string(entry.english);
    }
    // Reached only for a key that is not in QuickTextKeys, which is an error in the calling code,
    // not in a language file.
    throw std::logic_error("no quick-control text of that name");
}

void QuickTexts::Set(std::u16string_view key, std::u16string text) {
    // A later Set for the same key replaces the earlier text.
    texts_.insert_or_assign(std::u16string(key), std::move(text));
}

QuickTexts LoadQuickTexts(ProfileStore& profiles, const std::u16string& languageFile) {
    QuickTexts texts;
    const std::u16string section(kQuickTextSection);
    // Only listed keys are read, so keys in the file that are not in the list are never looked at.
    for (const QuickTextKey& entry : QuickTextKeys()) {
        std::u16string value;
        ReadProfileStringToBuffer(profiles, languageFile, section, std::u16string(entry.key),
                                  value);
        // An empty or missing value keeps the English default, so a language file cannot make a
        // text empty.
        if (!value.empty()) texts.Set(entry.key, std::move(value));
    }
    return texts;
}

std::u16string FillIn(
    std::u16string text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values) {
    // Names are handled in list order, each over the whole text, and every occurrence of a token
    // is replaced: both {key} tokens of HotkeyWindowsKey take the key. A token whose name is not
    // passed stays as written.
    for (const auto& [name, value] : values) {
        const std::u16string token = u"{" + std::u16string(name) + u"}";
        // Past each value, so a value that holds a token is never filled in again.
        for (std::size_t at = text.find(token); at != std::u16string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
    }
    return text;
}

}  // namespace tonedeck
