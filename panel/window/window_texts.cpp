/*
 * Takes the window title, icon path and tray hint from the configuration. Each text is cut to its
 * fixed field, less one place for the terminator.
 */
#include "panel/window/window_texts.h"

#include "common/profile_io.h"
#include "common/text.h"

namespace tonedeck {

// Keeps fieldChars - 1 characters so a terminator fits; a field of 32 holds at most 31, and a
// field of zero gives an empty string.
std::u16string FitField(std::u16string_view text, std::size_t fieldChars) {
    if (fieldChars == 0) return std::u16string();
    return std::u16string(text.substr(0, fieldChars - 1));
}

std::u16string ApplicationTitle(const AudioConfig& config) {
    return FitField(config.InstallAppTitle, kTitleFieldChars);
}

std::u16string ProgramIconPath(const AudioConfig& config) {
    return config.AppDir + config.InstallIconFileName;
}

std::u16string ReadTrayHint(ProfileStore& profiles, const AudioConfig& config) {
    std::u16string hint;
    ReadProfileStringToBuffer(profiles, config.AppDir + kAudioConfigFileName, u"TrayIconHint",
                              u"HintName", hint);
    return FitField(hint, kTrayHintFieldChars);
}

}  // namespace tonedeck
