#pragma once
// The one message about hotkeys that do not work: lines of the section that were skipped, and
// keys Windows would not register, in the user's language.

#include <string>
#include <vector>

#include "panel/app/hotkey_config.h"
#include "panel/window/quick_texts.h"

namespace tonedeck {

std::u16string HotkeyErrorText(const HotkeyError& error, const QuickTexts& texts);

// A hotkey Windows would not register.
struct RefusedHotkey {
    HotkeyBinding binding;
    // Empty: another program holds the key. Otherwise why Windows refused it, in its own words.
    std::u16string systemReason;
};
std::u16string RefusedHotkeyText(const RefusedHotkey& refused, const QuickTexts& texts);

// Empty when there is nothing to report.
std::u16string HotkeyReport(const std::u16string& file, const std::vector<HotkeyError>& errors,
                            const std::vector<RefusedHotkey>& refused, const QuickTexts& texts);

}  // namespace tonedeck
