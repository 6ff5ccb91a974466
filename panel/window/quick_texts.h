#pragma once
// The texts of the tray quick menu, the hotkey notifications and the hotkey reports: a section of
// Language.ini of their own. A key the language file lacks reads as its built-in English text, so
// an older or hand-made language never leaves a menu item blank.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ports/profile_store.h"

namespace tonedeck {

inline constexpr std::u16string_view kQuickTextSection = u"QuickControl";

struct QuickTextKey {
    std::u16string_view key;
    std::u16string_view english;
};

// Every key of the section, in the order the shipped files carry them.
const std::vector<QuickTextKey>& QuickTextKeys();

class QuickTexts {
  public:
    // The language's text, or the English one; an unknown key is a programming error
    // (std::logic_error).
    std::u16string Text(std::u16string_view key) const;
    void Set(std::u16string_view key, std::u16string text);

  private:
    std::map<std::u16string, std::u16string, std::less<>> texts_;
};

// Reads the section from `languageFile` (8-bit code-page path, as the label keys are read).
QuickTexts LoadQuickTexts(ProfileStore& profiles, const std::u16string& languageFile);

// `text` with each "{name}" replaced by its value.
std::u16string FillIn(
    std::u16string text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values);

}  // namespace tonedeck
