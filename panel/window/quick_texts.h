#pragma once
// The texts of the tray quick menu, the hotkey notifications and reports and the user's files'
// messages: a section of Language.ini of their own (language_texts.inc defines its keys).

#include <string_view>

#include "common/language_texts.h"

namespace tonedeck {

inline constexpr std::u16string_view kQuickTextSection = u"QuickControl";

// English until loaded.
class QuickTexts : public SectionTexts {
  public:
    QuickTexts() : SectionTexts(kQuickTextSection) {}
};

}  // namespace tonedeck
