#pragma once
// The wizard window's controls as the shipped definition table gives them
// (resources/window/setup_definitions.def), in creation order.

#include <optional>
#include <string_view>
#include <vector>

#include "common/definition_lines.h"
#include "setup/wizard_view.h"

namespace tonedeck {

// The form's line first, then every control. Throws std::invalid_argument on a bad table.
const std::vector<DefinitionLine>& WizardLayout();

// The page a control shows on; nullopt for the ones on every page.
std::optional<WizardPage> PageOfParent(std::string_view parent);

// The controls the wizard's view names; nullopt for the list and the progress bar.
std::optional<WizardControl> WizardControlNamed(std::string_view name);

// Whether the line carries the option (a flag or a key with a value).
bool HasOption(const DefinitionLine& line, std::string_view key);
// The option's value; empty when absent.
std::string OptionValue(const DefinitionLine& line, std::string_view key);

}  // namespace tonedeck
