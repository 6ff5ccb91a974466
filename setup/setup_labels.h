#pragma once
// The wizard's texts from section "Setup" of a Language.ini.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/label_value.h"
#include "ports/profile_store.h"

namespace tonedeck {

enum class SetupLabel {
    kBackBtn,
    kNextBtn,
    kFinishBtn,
    kCancelBtn,
    kSelectLang,
    kVersion,
    kAudioExt,
    kInstall,
    kReboot,
    kRebootRadioBtn,
    kNoRebootRadioBtn,
    kTitle,
    kWarning1,
    kWarning2,
    kWarning3,
    kWarning4,
    kCancelQuestion,
    kInstalled,
    kNotInstalled,
    kStepFailed1,
    kStepFailed2,
    kStepFailed3,
    kStepFailed4,
    kStepFailed8,
};
inline constexpr std::size_t kSetupLabelCount = 24;

inline constexpr std::size_t kLabelCaptionChars = 127;
inline constexpr std::size_t kLabelFontNameChars = 63;
inline constexpr std::size_t kSetupLabelValueChars = 2048;

// One label entry; a field that is not given keeps whatever an earlier load gave it.
// A label's caption and looks as its language gives them (the down colour is read, never used
// by the installer).
using SetupLabelEntry = LabelFields;

using SetupLabelTable = std::array<SetupLabelEntry, kSetupLabelCount>;

// The English text of a label that a language file may lack (one written before the label
// existed); empty for the labels that have none.
std::u16string_view SetupLabelFallback(SetupLabel label);

// Optional spaces and sign, then decimal digits (signed 32-bit) or up to 8 hexadecimal digits
// after "$", "x", "X", "0x" or "0X". Throws SetupError("'%s' is not a valid integer value").
int32_t ParseSetupInteger(std::u16string_view field);

// Reads the keys in table order into `table`. A number error throws; the entries read
// before it keep their new values.
void LoadSetupLabelEntries(ProfileStore& profiles, const std::u16string& languageIni,
                           SetupLabelTable& table);

}  // namespace tonedeck
