/*
 * Reads the wizard's label entries from the "Setup" section of a language file into a table the
 * caller owns, and supplies English texts for labels that older files lack. kKeys is indexed in
 * SetupLabel order, so table[i] belongs to enum value i. Each value is split by ParseLabelFields,
 * and number errors become SetupError exceptions, as in ParseSetupInteger.
 */
#include "setup/setup_labels.h"

#include "common/integer_field.h"
#include "common/label_value.h"
#include "setup/setup_error.h"

namespace tonedeck {

namespace {

// The order must match SetupLabel. Too few keys leaves the rest as empty views rather than failing
// to compile, so a new label needs both lists changed.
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

}  // namespace

std::u16string_view SetupLabelFallback(SetupLabel label) {
    // A label not listed in kFallbacks gives an empty view.
    for (const Fallback& fallback : kFallbacks) {
        if (fallback.label == label) return fallback.text;
    }
    return {};
}

int32_t ParseSetupInteger(std::u16string_view field) {
    const std::optional<int32_t> value = ParseIntegerField(field);
    // Any text that ParseIntegerField rejects becomes a thrown SetupError that quotes the field.
    if (!value) throw SetupError(InvalidIntegerText(field));
    return *value;
}

void LoadSetupLabelEntries(ProfileStore& profiles, const std::u16string& languageIni,
                           SetupLabelTable& table) {
    for (std::size_t i = 0; i < kSetupLabelCount; ++i) {
        // A missing key gives the empty default, which still goes through ParseLabelFields; each
        // read is capped at kSetupLabelValueChars.
        const std::u16string value = profiles.GetString(
            languageIni, u"Setup", std::u16string(kKeys[i]), u"", kSetupLabelValueChars);
        const LabelFields label = ParseLabelFields(value);
        // A throw here leaves entries 0 to i-1 updated and entry i onward untouched.
        if (label.badNumber) throw SetupError(InvalidIntegerText(*label.badNumber));
        SetupLabelEntry& entry = table[i];
        // The caption is always replaced, even by an empty one. The font name and the numbers keep
        // their old values when not given. A caption of 200 characters keeps its first 127.
        entry.caption = label.caption.substr(0, kLabelCaptionChars);
        if (label.fontName) entry.fontName = label.fontName->substr(0, kLabelFontNameChars);
        // A field the language leaves empty keeps what the one before gave.
        auto keepOr = [](std::optional<int32_t>& into, const std::optional<int32_t>& given) {
            if (given) into = given;
        };
        keepOr(entry.upColor, label.upColor);
        keepOr(entry.downColor, label.downColor);
        keepOr(entry.fontSize, label.fontSize);
        keepOr(entry.left, label.left);
        keepOr(entry.top, label.top);
        keepOr(entry.width, label.width);
        keepOr(entry.height, label.height);
    }
}

}  // namespace tonedeck
