#pragma once
// How both programs read a switch of their command line: "/" or "-", then its name, then
// optionally "=" or ":" and a value in the same argument ("/lang=Deutsch", "-preset:3").

#include <optional>
#include <string_view>

namespace tonedeck {

struct CommandSwitch {
    std::u16string_view name;
    // The text after the first "=" or ":"; nullopt when the argument has neither.
    std::optional<std::u16string_view> value;
};

// nullopt for an argument that is no switch (no "/" or "-" first, or no name after it).
std::optional<CommandSwitch> ReadCommandSwitch(std::u16string_view argument);

// `argument` is the switch `name`, in any case, with or without a value.
bool IsSwitchNamed(std::u16string_view argument, std::u16string_view name);

}  // namespace tonedeck
