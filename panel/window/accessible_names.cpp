/*
 * Holds the screen-reader names read from the language file's accessibility section, one string
 * per key of a fixed key list, and looks them up by key.
 */
#include "panel/window/accessible_names.h"

#include <stdexcept>

#include "common/profile_io.h"

namespace tonedeck {

// The list's order is the storage order of names_: Load fills entry i from key i and Name returns
// entry i, so names_ must hold at least as many entries as there are keys.
const std::vector<std::u16string_view>& AccessibleNameKeys() {
    static const std::vector<std::u16string_view> keys = {
        u"NameClose",       u"NameMinimize",        u"NameLed",          u"NameAlphaLink",
        u"NameBetaLink",    u"NameLinkIndependent", u"NameLinkTogether", u"NameLinkMirrored",
        u"Name3DLeftAlpha", u"Name3DLeftBeta",      u"Name3DRightAlpha", u"Name3DRightBeta",
        u"NameMicGain",     u"ActionPress",         u"ActionCheck",      u"ActionUncheck",
        u"ActionSwitch",
    };
    return keys;
}

void AccessibleNames::Load(ProfileStore& profiles, const std::u16string& languageFile) {
    const auto& keys = AccessibleNameKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        names_[i].clear();
        ReadProfileStringToBuffer(profiles, languageFile, std::u16string(kAccessibilitySection),
                                  std::u16string(keys[i]), names_[i]);
    }
}

const std::u16string& AccessibleNames::Name(std::u16string_view key) const {
    const auto& keys = AccessibleNameKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return names_[i];
    }
    // A key outside the list throws; a listed key absent from the file returns whatever Load left
    // in its entry.
    throw std::logic_error("unknown accessible name key");
}

}  // namespace tonedeck
