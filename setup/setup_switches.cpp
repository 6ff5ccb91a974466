#include "setup/setup_switches.h"

#include "common/command_switch.h"
#include "common/text.h"

namespace tonedeck {

namespace {

enum class Switch { kQuiet, kPassive, kLang, kNoRestart, kLog };

struct SwitchName {
    const char16_t* name;
    Switch which;
    bool takesValue;
};

constexpr SwitchName kSwitches[] = {
    {u"quiet", Switch::kQuiet, false}, {u"passive", Switch::kPassive, false},
    {u"lang", Switch::kLang, true},    {u"norestart", Switch::kNoRestart, false},
    {u"log", Switch::kLog, true},
};

SwitchParse Refused(std::u16string problem) {
    return SwitchParse{std::nullopt, std::move(problem)};
}

}  // namespace

SwitchParse ParseSetupSwitches(const std::vector<std::u16string>& arguments) {
    SetupSwitches parsed;
    bool seen[std::size(kSwitches)] = {};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string& argument = arguments[i];
        if (argument.size() > kMaxSwitchValue + 16) return Refused(u"an over-long argument");
        const auto read = ReadCommandSwitch(argument);
        if (!read) return Refused(u"not a switch: " + argument);
        std::size_t index = 0;
        while (index < std::size(kSwitches) &&
               !EqualsIgnoreCase(read->name, kSwitches[index].name)) {
            ++index;
        }
        if (index == std::size(kSwitches)) return Refused(u"unknown switch: " + argument);
        const SwitchName& known = kSwitches[index];
        if (seen[index]) return Refused(u"given twice: " + argument);
        seen[index] = true;

        std::optional<std::u16string> value;
        if (read->value) {
            value = std::u16string(*read->value);
        } else if (known.which == Switch::kLog && i + 1 < arguments.size() &&
                   !arguments[i + 1].starts_with(u'/')) {
            value = arguments[++i];
        }
        if (!known.takesValue && value) return Refused(u"takes no value: " + argument);
        if (known.takesValue && (!value || value->empty())) {
            return Refused(u"needs a value: " + argument);
        }
        if (value && value->size() > kMaxSwitchValue) return Refused(u"an over-long value");
        switch (known.which) {
            case Switch::kQuiet:
                parsed.ui = SetupUi::kQuiet;
                break;
            case Switch::kPassive:
                parsed.ui = SetupUi::kPassive;
                break;
            case Switch::kLang:
                parsed.language = value;
                break;
            case Switch::kNoRestart:
                parsed.noRestart = true;
                break;
            case Switch::kLog:
                parsed.logFile = value;
                break;
        }
    }
    if (seen[0] && seen[1]) return Refused(u"/quiet and /passive exclude each other");
    if (parsed.ui == SetupUi::kWizard && (parsed.language || parsed.noRestart)) {
        return Refused(u"/lang and /norestart need /quiet or /passive");
    }
    return SwitchParse{parsed, u""};
}

}  // namespace tonedeck
