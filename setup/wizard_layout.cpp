#include "setup/wizard_layout.h"

#include <array>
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

bool HasOption(const DefinitionLine& line, std::string_view key) {
    for (const auto& option : line.options) {
        if (option.first == key) return true;
    }
    return false;
}

std::string OptionValue(const DefinitionLine& line, std::string_view key) {
    for (const auto& option : line.options) {
        if (option.first == key) return option.second;
    }
    return {};
}

}  // namespace tonedeck
