#include "common/command_switch.h"

#include "common/text.h"

namespace tonedeck {

// Example: "/lang=Deutsch" gives name "lang" and value "Deutsch", and "-q" gives name "q" with no
// value. "/=x" has an empty name and is no switch. Only the first "=" or ":" splits, so "/a=b:c"
// has the value "b:c".
std::optional<CommandSwitch> ReadCommandSwitch(std::u16string_view argument) {
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) return std::nullopt;
    const std::size_t separator = argument.find_first_of(u"=:", 1);
    if (separator == 1) return std::nullopt;
    if (separator == std::u16string_view::npos) return CommandSwitch{argument.substr(1), {}};
    return CommandSwitch{argument.substr(1, separator - 1), argument.substr(separator + 1)};
}

bool IsSwitchNamed(std::u16string_view argument, std::u16string_view name) {
    const auto read = ReadCommandSwitch(argument);
    return read && EqualsIgnoreCase(read->name, name);
}

}  // namespace tonedeck
