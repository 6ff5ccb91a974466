/*
 * Builds the hotkey report from the user's language texts. Each HotkeyError becomes its problem's
 * text set inside the HotkeyLine text with its line number. Each RefusedHotkey becomes a text
 * naming key, action and reason, and all of it goes under a heading naming the file.
 */
#include "panel/app/hotkey_report.h"

#include "common/text.h"

namespace tonedeck {

namespace {

std::u16string_view ProblemKey(HotkeyProblem problem) {
    switch (problem) {
        case HotkeyProblem::NoEquals:
            return u"HotkeyNoEquals";
        case HotkeyProblem::UnknownAction:
            return u"HotkeyUnknownAction";
        case HotkeyProblem::NoKey:
            return u"HotkeyNoKey";
        case HotkeyProblem::UnknownKey:
            return u"HotkeyUnknownKey";
        case HotkeyProblem::TwoKeys:
            return u"HotkeyTwoKeys";
        case HotkeyProblem::DuplicateAction:
            return u"HotkeyDuplicateAction";
        case HotkeyProblem::DuplicateKey:
            return u"HotkeyDuplicateKey";
        case HotkeyProblem::WindowsKey:
            return u"HotkeyWindowsKey";
    }
    // Reached only for a value outside the enum; it falls back to the first problem's text.
    return u"HotkeyNoEquals";
}

}  // namespace

std::u16string HotkeyErrorText(const HotkeyError& error, const QuickTexts& texts) {
    // A problem's text may name the item as name or as key, and both are filled with error.name.
    // The first value is 0 unless the error is a duplicate.
    const std::u16string problem = FillIn(
        texts.Text(ProblemKey(error.problem)),
        {{u"name", error.name}, {u"key", error.name}, {u"first", DecimalText(error.firstLine)}});
    return FillIn(texts.Text(u"HotkeyLine"),
                  {{u"line", DecimalText(error.line)}, {u"problem", problem}});
}

std::u16string RefusedHotkeyText(const RefusedHotkey& refused, const QuickTexts& texts) {
    // An empty reason means another program holds the key and selects HotkeyTaken; any other
    // reason selects HotkeyRefused with Windows's words.
    const bool held = refused.systemReason.empty();
    return FillIn(texts.Text(held ? u"HotkeyTaken" : u"HotkeyRefused"),
                  {{u"key", ChordText(refused.binding.chord)},
                   {u"action", texts.Text(QuickActionOf(refused.binding.action).captionKey)},
                   {u"reason", refused.systemReason}});
}

std::u16string HotkeyReport(const std::u16string& file, const std::vector<HotkeyError>& errors,
                            const std::vector<RefusedHotkey>& refused, const QuickTexts& texts) {
    if (errors.empty() && refused.empty()) return {};
    std::u16string report = FillIn(texts.Text(u"HotkeyReport"), {{u"file", file}});
    for (const HotkeyError& error : errors) report += u"\n" + HotkeyErrorText(error, texts);
    for (const RefusedHotkey& one : refused) report += u"\n" + RefusedHotkeyText(one, texts);
    return report;
}

}  // namespace tonedeck
