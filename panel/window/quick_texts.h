#pragma once
// The texts of the tray quick menu, the hotkey notifications and reports and the user's files'
// messages: a section of Language.ini of their own (language_texts.inc defines its keys).

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "panel/window/language_texts.h"

namespace tonedeck {

inline constexpr std::u16string_view kQuickTextSection = u"QuickControl";

// English until loaded.
class QuickTexts : public SectionTexts {
  public:
    QuickTexts() : SectionTexts(kQuickTextSection) {}
};

// `text` with each "{name}" replaced by its value.
std::u16string FillIn(
    std::u16string text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values);

}  // namespace tonedeck
