/*
 * Parses the wizard's control table once from the definition text compiled in, and maps its parent
 * and control names to the view's pages and controls. WizardScale and the place helpers turn boxes
 * in 96-dpi units into pixel boxes at a given density by converting each edge, not each size.
 * Label places come from a line's options: autosize takes the measured text size, and wrap keeps
 * the given width.
 */
#include "setup/wizard_layout.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace tonedeck {

namespace {

constexpr char kShippedLayout[] =
#include "resources/window/setup_definitions.def"
    ;

constexpr std::array<std::pair<std::string_view, WizardControl>, 11> kNamed = {{
    {"BackBitBtn", WizardControl::kBackBitBtn},
    {"NextBitBtn", WizardControl::kNextBitBtn},
    {"FinishBitBtn", WizardControl::kFinishBitBtn},
    {"CancelBitBtn", WizardControl::kCancelBitBtn},
    {"SelectLangLabel", WizardControl::kSelectLangLabel},
    {"VersionLabel", WizardControl::kVersionLabel},
    {"AudioExtLabel", WizardControl::kAudioExtLabel},
    {"InstallLabel", WizardControl::kInstallLabel},
    {"RebootLabel", WizardControl::kRebootLabel},
    {"RebootRadioButton", WizardControl::kRebootRadioButton},
    {"NoRebootRadioButton", WizardControl::kNoRebootRadioButton},
}};

}  // namespace

const std::vector<DefinitionLine>& WizardLayout() {
    // Parsed on the first call only. If the check throws, the static stays uninitialized, so the
    // next call parses and throws again.
    static const std::vector<DefinitionLine> layout = [] {
        auto lines = ParseDefinitionLines(kShippedLayout);
        if (lines.empty() || lines.front().kind != "Form") {
            throw std::invalid_argument("window definition: the wizard's table lacks its form");
        }
        return lines;
    }();
    return layout;
}

std::optional<WizardPage> PageOfParent(std::string_view parent) {
    if (parent == "Language") return WizardPage::kLanguage;
    if (parent == "InstallPage") return WizardPage::kInstall;
    if (parent == "FinishPage") return WizardPage::kFinish;
    return std::nullopt;
}

std::optional<WizardControl> WizardControlNamed(std::string_view name) {
    for (const auto& [controlName, control] : kNamed) {
        if (controlName == name) return control;
    }
    return std::nullopt;
}

WizardBox WizardScale::ToPixels(const WizardBox& units) const {
    const int left = Edge(units.left);
    const int top = Edge(units.top);
    // Width and height are differences of converted edges, so two boxes sharing an edge in units
    // share it in pixels too.
    return {left, top, Edge(units.left + units.width) - left, Edge(units.top + units.height) - top};
}

int WizardScale::FontHeight(int pixels) const { return -Edge(pixels); }

int WizardScale::PointFontHeight(int points) const {
    // Points become pixels rounded to nearest, and 64-bit math keeps large sizes from overflowing.
    // For example, 9 points at 96 dpi gives (864 + 36) / 72 = 12, so the height is -12.
    return -static_cast<int>((int64_t{points} * dpi() + 36) / 72);
}

WizardBox WizardClientBox(const WizardScale& scale) {
    const DefinitionLine& form = WizardLayout().front();
    return scale.ToPixels({0, 0, form.width, form.height});
}

WizardPlace PlaceOf(const DefinitionLine& line) {
    WizardPlace place;
    place.units = {line.left, line.top, line.width, line.height};
    place.fitsText = HasOption(line, "autosize");
    place.wraps = HasOption(line, "wrap");
    place.wrapWidth = line.width;
    // An autosize line's own width and height are ignored; PlaceInPixels fills them from the text
    // or the wrap width.
    place.widthGiven = !place.fitsText;
    place.heightGiven = !place.fitsText;
    return place;
}

int WrapPixels(const WizardScale& scale, const WizardPlace& place) {
    return scale.Edge(place.units.left + place.wrapWidth) - scale.Edge(place.units.left);
}

WizardBox PlaceInPixels(const WizardScale& scale, const WizardPlace& place, int textWidth,
                        int textHeight) {
    WizardBox box = scale.ToPixels(place.units);
    if (!place.fitsText) return box;
    // A wrapped label keeps its width, so its lines break where they did at 96 dpi.
    if (!place.widthGiven) box.width = place.wraps ? WrapPixels(scale, place) : textWidth;
    if (!place.heightGiven) box.height = textHeight;
    return box;
}

bool HasOption(const DefinitionLine& line, std::string_view key) {
    for (const auto& option : line.options) {
        if (option.first == key) return true;
    }
    return false;
}

// The first matching key wins. An absent key gives the same empty string as an empty value, so
// HasOption is what tells them apart.
std::string OptionValue(const DefinitionLine& line, std::string_view key) {
    for (const auto& option : line.options) {
        if (option.first == key) return option.second;
    }
    return {};
}

}  // namespace tonedeck
