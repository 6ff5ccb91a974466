#pragma once
// The one message about hotkeys that do not work: lines of the section that were skipped, and
// keys another program holds, in the user's language.

#include <string>
#include <vector>

#include "panel/app/hotkey_config.h"
#include "panel/window/quick_texts.h"

namespace tonedeck {

std::u16string HotkeyErrorText(const HotkeyError& error, const QuickTexts& texts);
std::u16string HotkeyTakenText(const HotkeyBinding& binding, const QuickTexts& texts);

// Empty when there is nothing to report.
std::u16string HotkeyReport(const std::u16string& file, const std::vector<HotkeyError>& errors,
                            const std::vector<HotkeyBinding>& taken, const QuickTexts& texts);

}  // namespace tonedeck
