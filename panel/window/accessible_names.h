#pragma once
// Names that screen readers give the controls that carry no caption of their own (pictures only),
// from the language file's section `Accessibility`.

#include <string>
#include <string_view>
#include <vector>

#include "ports/profile_store.h"

namespace tonedeck {

inline constexpr std::u16string_view kAccessibilitySection = u"Accessibility";

// Every key of the section; a language lacking one leaves that control without a name.
const std::vector<std::u16string_view>& AccessibleNameKeys();

class AccessibleNames {
  public:
    // Reads every key of `languageFile` (8-bit code-page path); an absent key reads empty.
    void Load(ProfileStore& profiles, const std::u16string& languageFile);
    // Empty for a key the file does not carry; std::logic_error for a key not in the list.
    const std::u16string& Name(std::u16string_view key) const;

  private:
    std::vector<std::u16string> names_ = std::vector<std::u16string>(AccessibleNameKeys().size());
};

}  // namespace tonedeck
