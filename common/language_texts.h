#pragma once
// The texts a language file carries whole (menu, notifications, reports, screen-reader names,
// the uninstaller's boxes),
// defined once with their English wording in language_texts.inc. A language's texts are read
// once when it is loaded; a text the file lacks or leaves empty reads as the English one, so an
// older or hand-made language never leaves an item blank or a control unnamed.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ports/profile_store.h"

namespace tonedeck {

struct LanguageText {
    std::u16string_view section;
    std::u16string_view key;
    std::u16string_view english;
};

// Every text, in the order the shipped files carry them.
const std::vector<LanguageText>& LanguageTexts();
// The keys of one section, in that order.
std::vector<std::u16string_view> LanguageTextKeys(std::u16string_view section);

// `text` with each "{name}" replaced by its value.
std::u16string FillIn(
    std::u16string text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values);

// One section's texts in one language.
class SectionTexts {
  public:
    explicit SectionTexts(std::u16string_view section) : section_(section) {}

    // The language's text, or the English one; a key the section does not define is a
    // programming error (std::logic_error).
    std::u16string Text(std::u16string_view key) const;
    void Set(std::u16string_view key, std::u16string text);
    // Reads every text of the section from `languageFile` (8-bit code-page path, as the label
    // keys are read); what an earlier load read is forgotten.
    void Load(ProfileStore& profiles, const std::u16string& languageFile);

  private:
    const LanguageText& Definition(std::u16string_view key) const;

    std::u16string_view section_;
    std::map<std::u16string, std::u16string, std::less<>> texts_;
};

}  // namespace tonedeck
