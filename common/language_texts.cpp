/*
 * Provides the built-in English language texts and a per-section store that overrides them from a
 * language file. LanguageTexts builds its table once from language_texts.inc. SectionTexts::Load
 * reads each of its section's keys from the file and keeps only non-empty values, and Text falls
 * back to the English default for any key not loaded. FillIn puts values in place of {name}
 * tokens.
 */
#include "common/language_texts.h"

#include <stdexcept>

#include "common/profile_io.h"

namespace tonedeck {

const std::vector<LanguageText>& LanguageTexts() {
    static const std::vector<LanguageText> texts = {
#define TEXT(section, key, english) {section, key, english},
#include "common/language_texts.inc"
#undef TEXT
    };
    return texts;
}

// Example: FillIn(u"{a}{a}", {{u"a", u"{a}"}}) gives "{a}{a}", because each search resumes after
// the value just inserted.
std::u16string FillIn(
    std::u16string text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values) {
    for (const auto& [name, value] : values) {
        const std::u16string token = u"{" + std::u16string(name) + u"}";
        // Past each value, so a value that holds a token is never filled in again.
        for (std::size_t at = text.find(token); at != std::u16string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
    }
    return text;
}

std::vector<std::u16string_view> LanguageTextKeys(std::u16string_view section) {
    std::vector<std::u16string_view> keys;
    for (const LanguageText& text : LanguageTexts()) {
        if (text.section == section) keys.push_back(text.key);
    }
    return keys;
}

// A key missing from the built-in table throws std::logic_error, for Text and Set alike.
const LanguageText& SectionTexts::Definition(std::u16string_view key) const {
    for (const LanguageText& text : LanguageTexts()) {
        if (text.section == section_ && text.key == key) return text;
    }
    throw std::logic_error("no language text of that name");
}

std::u16string SectionTexts::Text(std::u16string_view key) const {
    if (auto found = texts_.find(key); found != texts_.end()) return found->second;
    return std::u16string(Definition(key).english);
}

void SectionTexts::Set(std::u16string_view key, std::u16string text) {
    texts_.insert_or_assign(std::u16string(Definition(key).key), std::move(text));
}

void SectionTexts::Load(ProfileStore& profiles, const std::u16string& languageFile) {
    texts_.clear();
    const std::u16string section(section_);
    for (std::u16string_view key : LanguageTextKeys(section_)) {
        std::u16string value;
        ReadProfileStringToBuffer(profiles, languageFile, section, std::u16string(key), value);
        // An empty value counts as missing, so Text then returns the English default.
        if (!value.empty()) texts_.emplace(key, std::move(value));
    }
}

}  // namespace tonedeck
