#pragma once
// Names that screen readers give the controls that carry no caption of their own (pictures only),
// and the presses they announce: the language file's section `Accessibility` (language_texts.inc
// defines its keys).

#include <string>
#include <string_view>

#include "common/language_texts.h"

namespace tonedeck {

inline constexpr std::u16string_view kAccessibilitySection = u"Accessibility";

// English until loaded.
class AccessibleNames : public SectionTexts {
  public:
    AccessibleNames() : SectionTexts(kAccessibilitySection) {}
    std::u16string Name(std::u16string_view key) const { return Text(key); }
};

}  // namespace tonedeck
