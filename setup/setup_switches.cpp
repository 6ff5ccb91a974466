/*
 * Parses the setup command line in two passes. A help switch anywhere wins at once. Otherwise each
 * argument is read by ReadCommandSwitch, matched by name against kSwitches, and checked for
 * repeats and for its value rules. The first problem found ends parsing with a refused SwitchParse
 * that carries its reason. Rules that involve more than one switch are checked only after every
 * argument has passed.
 */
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

// The order here is the index into `seen`, and the /quiet and /passive check after the loop relies
// on those two being entries 0 and 1.
constexpr SwitchName kSwitches[] = {
    {u"quiet", Switch::kQuiet, false}, {u"passive", Switch::kPassive, false},
    {u"lang", Switch::kLang, true},    {u"norestart", Switch::kNoRestart, false},
    {u"log", Switch::kLog, true},
};

SwitchParse Refused(std::u16string problem) {
    return SwitchParse{std::nullopt, std::move(problem)};
}

// Needs a leading "/" or "-" and a name: "/?", "-HELP" and "/Help" match, while "/" alone or
// "/help=x" do not.
bool AsksForHelp(const std::u16string& argument) {
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-')) return false;
    const std::u16string_view name = std::u16string_view(argument).substr(1);
    return name == u"?" || EqualsIgnoreCase(name, u"help");
}

}  // namespace

SwitchParse ParseSetupSwitches(const std::vector<std::u16string>& arguments) {
    SetupSwitches parsed;
    for (const std::u16string& argument : arguments) {
        if (!AsksForHelp(argument)) continue;
        parsed.help = true;
        // Help returns before any other argument is checked, so "/? /bogus" still succeeds with
        // only help set.
        return SwitchParse{parsed, u""};
    }
    bool seen[std::size(kSwitches)] = {};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::u16string& argument = arguments[i];
        // Checked before ReadCommandSwitch, so no argument longer than 32783 characters
        // (kMaxSwitchValue + 16) is parsed.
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
        // "/quiet=1" is refused here, and "/lang" with nothing after it, or "/lang=", is refused
        // on the next check.
        if (!known.takesValue && value) return Refused(u"takes no value: " + argument);
        if (known.takesValue && (!value || value->empty())) {
            return Refused(u"needs a value: " + argument);
        }
        // Checked again because a value taken from the next argument never passed the per-argument
        // length bound.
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
    // Checked after the loop, so the order of the two switches does not matter.
    if (seen[0] && seen[1]) return Refused(u"/quiet and /passive exclude each other");
    // kWizard stays only when neither /quiet nor /passive appeared.
    if (parsed.ui == SetupUi::kWizard && (parsed.language || parsed.noRestart)) {
        return Refused(u"/lang and /norestart need /quiet or /passive");
    }
    return SwitchParse{parsed, u""};
}

std::u16string SetupUsageText() {
    return u"TonedeckSetup [/quiet | /passive] [/lang=<folder>] [/norestart] [/log=<file>]\r\n"
           u"\r\n"
           u"Without a switch the wizard asks for the language and installs.\r\n"
           u"/quiet - installs with no window and no question.\r\n"
           u"/passive - installs showing only a progress bar.\r\n"
           u"/lang=<folder> - the language: a folder of Language beside this program "
           u"(English, Deutsch, Francais); with /quiet or /passive.\r\n"
           u"/norestart - never restarts Windows; with /quiet or /passive.\r\n"
           u"/log=<file> - every step, every failure and the exit code also go to this file "
           u"(the wizard's too).\r\n"
           u"/? - this list.\r\n"
           u"Switches take any letter case, / or -, and a value after = or :.\r\n"
           u"\r\n"
           u"Exit codes: 0 installed; 3010 installed, Windows must restart; 1641 installed, "
           u"Windows is restarting; 1602 cancelled; 1603 failed (the log says why); 1622 the log "
           u"cannot be written; 1639 a switch it does not take.\r\n";
}

}  // namespace tonedeck
