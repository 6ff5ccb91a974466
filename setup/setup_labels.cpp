#include "setup/setup_labels.h"

#include <vector>

#include "common/integer_field.h"
#include "setup/setup_error.h"

namespace tonedeck {

namespace {

constexpr std::u16string_view kKeys[kSetupLabelCount] = {
    u"LabelBackBtn",        u"LabelNextBtn",        u"LabelFinishBtn",        u"LabelCancelBtn",
    u"LabelSelectLang",     u"LabelVersion",        u"LabelAudioExt",         u"LabelInstall",
    u"LabelReboot",         u"LabelRebootRadioBtn", u"LabelNoRebootRadioBtn", u"LabelTitle",
    u"LabelWarning1",       u"LabelWarning2",       u"LabelWarning3",         u"LabelWarning4",
    u"LabelCancelQuestion", u"LabelInstalled",      u"LabelNotInstalled",     u"LabelStepFailed1",
    u"LabelStepFailed2",    u"LabelStepFailed3",    u"LabelStepFailed4",      u"LabelStepFailed8",
};

struct Fallback {
    SetupLabel label;
    std::u16string_view text;
};

// Each at most 127 characters and without a comma, as a language file's caption.
constexpr Fallback kFallbacks[] = {
    {SetupLabel::kCancelQuestion, u"Do you want to cancel the installation?"},
    {SetupLabel::kInstalled, u"Tonedeck Audio Center is installed. No restart is needed."},
    {SetupLabel::kNotInstalled, u"The installation did not complete."},
    {SetupLabel::kStepFailed1,
     u"The filter driver could not be installed. Restart the computer and run setup again."},
    {SetupLabel::kStepFailed2,
     u"The device service could not be installed. Restart the computer and run setup again."},
    {SetupLabel::kStepFailed3,
     u"The control panel could not be written to its folder. Close Tonedeck and run setup again."},
    {SetupLabel::kStepFailed4,
     u"The uninstaller could not be written to its folder. Run setup again."},
    {SetupLabel::kStepFailed8,
     u"Windows update KB3033929 could not be installed. Install it from Windows Update and run "
     u"setup again."},
};

std::vector<std::u16string> SplitAtCommas(std::u16string_view value) {
    std::vector<std::u16string> fields;
    if (value.empty()) return fields;
    std::size_t start = 0;
    for (;;) {
        const auto comma = value.find(u',', start);
        fields.emplace_back(value.substr(start, comma - start));
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

}  // namespace

std::u16string_view SetupLabelFallback(SetupLabel label) {
    for (const Fallback& fallback : kFallbacks) {
        if (fallback.label == label) return fallback.text;
    }
    return {};
}

int32_t ParseSetupInteger(std::u16string_view field) {
    const std::optional<int32_t> value = ParseIntegerField(field);
    if (!value) throw SetupError(InvalidIntegerText(field));
    return *value;
}

void LoadSetupLabelEntries(ProfileStore& profiles, const std::u16string& languageIni,
                           SetupLabelTable& table) {
    for (std::size_t i = 0; i < kSetupLabelCount; ++i) {
        const std::u16string value = profiles.GetString(
            languageIni, u"Setup", std::u16string(kKeys[i]), u"", kSetupLabelValueChars);
        const std::vector<std::u16string> fields = SplitAtCommas(value);
        SetupLabelEntry& entry = table[i];
        entry.caption = fields.empty() ? std::u16string() : fields[0];
        if (entry.caption.size() > kLabelCaptionChars) entry.caption.resize(kLabelCaptionChars);
        auto given = [&fields](std::size_t index) {
            return index < fields.size() && !fields[index].empty();
        };
        std::optional<int32_t>* numbers[] = {&entry.upColor,  &entry.downColor, nullptr,
                                             &entry.fontSize, &entry.left,      &entry.top,
                                             &entry.width,    &entry.height};
        for (std::size_t field = 1; field <= 8; ++field) {
            if (!given(field)) continue;
            if (field == 3) {
                std::u16string name = fields[field];
                if (name.size() > kLabelFontNameChars) name.resize(kLabelFontNameChars);
                entry.fontName = name;
            } else {
                *numbers[field - 1] = ParseSetupInteger(fields[field]);
            }
        }
    }
}

}  // namespace tonedeck
