/*
 * Reads a command for the running panel from the program's arguments, and turns an outcome into an
 * exit code and a console line. ReadPanelCommand finds the command by its first argument and
 * splits off a value written into that argument with SeparatedArguments. It then checks the
 * length, control characters and argument count before ReadValue turns the value into a
 * PanelCommand or a CommandProblem. The outcome table gives the console words, and only the codes
 * it lists are accepted by OutcomeOfExitCode.
 */
#include "panel/app/panel_command.h"

#include "common/command_switch.h"
#include "common/text.h"

namespace tonedeck {

namespace {

using A = QuickAction;
using K = PanelCommand::Kind;

// How the second argument is read: none at all, a preset digit, a room name, on/off/toggle, or a
// profile file name.
enum class Value { None, Preset, Room, Switch, File };

struct CommandName {
    std::u16string_view name;
    K kind;
    Value value;
    A action;  // the switch's button; unused by the others
};

// Searched in order, and the first entry the argument names wins; PanelCommandNames lists them in
// this order too. An entry's action is what ReadValue starts from: a preset digit or a room name
// replaces it.
constexpr CommandName kCommands[] = {
    {u"preset", K::Action, Value::Preset, A::Preset1},
    {u"eq", K::Switch, Value::Switch, A::Equalizer},
    {u"3d", K::Switch, Value::Switch, A::Sound3D},
    {u"effect", K::Action, Value::Room, A::EffectNone},
    {u"virtual71", K::Switch, Value::Switch, A::Virtual},
    {u"micmute", K::Switch, Value::Switch, A::MicMute},
    {u"led", K::Switch, Value::Switch, A::Led},
    {u"load", K::Load, Value::File, A::Preset1},
    {u"show", K::Show, Value::None, A::Preset1},
    {u"hide", K::Hide, Value::None, A::Preset1},
};

constexpr struct {
    std::u16string_view name;
    SwitchTo to;
} kSwitchValues[] = {{u"on", SwitchTo::On}, {u"off", SwitchTo::Off}, {u"toggle", SwitchTo::Toggle}};

// Besides the console words, this table decides which exit codes OutcomeOfExitCode recognizes: a
// code not listed here gives nullopt.
constexpr struct {
    CommandOutcome outcome;
    std::u16string_view said;
} kOutcomeTexts[] = {
    {CommandOutcome::Done, u"done"},
    {CommandOutcome::BadArgument, u"bad argument, nothing done"},
    {CommandOutcome::NoDevice, u"no device, nothing done"},
    {CommandOutcome::NoRunningPanel,
     u"the panel is not running, nothing done (start Tonedeck.exe first)"},
    {CommandOutcome::NotDone,
     u"the panel did not carry it out (busy or not answering), nothing done"},
    {CommandOutcome::ProfileProblem,
     u"the profile was not loaded, or only in part (the panel shows why)"},
};

const CommandName* NamedCommand(std::u16string_view argument) {
    for (const CommandName& command : kCommands) {
        if (IsSwitchNamed(argument, command.name)) return &command;
    }
    return nullptr;
}

// "Living Room" as well as "livingroom": blanks between the words are not part of the name.
std::u16string WithoutBlanks(std::u16string_view text) {
    std::u16string joined;
    for (char16_t c : text) {
        if (c != u' ') joined += c;
    }
    return joined;
}

bool HoldsControlCharacter(std::u16string_view text) {
    for (char16_t c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

CommandProblem Problem(std::u16string_view name, std::u16string_view what) {
    return {u"/" + std::u16string(name) + u": " + std::u16string(what)};
}

CommandReading ReadValue(const CommandName& command, std::u16string_view value) {
    PanelCommand read;
    read.kind = command.kind;
    read.action = command.action;
    switch (command.value) {
        case Value::None:
            return read;
        case Value::File:
            // A value of blanks alone names no file; any other value is kept as given, blanks
            // included.
            if (TrimBlanks(value).empty()) return Problem(command.name, u"no profile file named");
            read.file = std::u16string(value);
            return read;
        case Value::Switch:
            for (const auto& choice : kSwitchValues) {
                if (EqualsIgnoreCase(value, choice.name)) {
                    read.to = choice.to;
                    return read;
                }
            }
            return Problem(command.name, u"takes on, off or toggle");
        case Value::Preset:
            // Only a single digit is taken: "2" gives index '2' - '1' = 1, so Preset2; "02", "0"
            // and "5" are refused.
            if (value.size() == 1 && value[0] >= u'1' && value[0] <= u'4') {
                constexpr A kPresets[] = {A::Preset1, A::Preset2, A::Preset3, A::Preset4};
                read.action = kPresets[value[0] - u'1'];
                return read;
            }
            return Problem(command.name, u"takes a preset number from 1 to 4");
        case Value::Room:
            break;
    }
    // The room names as the hotkey section spells them, without "Effect", in English whatever the
    // panel's language, so that one script serves every language.
    if (const auto room = QuickActionNamed(u"Effect" + WithoutBlanks(value))) {
        read.action = *room;
        return read;
    }
    return Problem(command.name, u"takes none, theater, bathroom, livingroom or stonegallery");
}

}  // namespace

std::vector<std::u16string> SeparatedArguments(const std::vector<std::u16string>& arguments) {
    if (arguments.empty()) return {};
    const auto first = ReadCommandSwitch(arguments.front());
    if (!first || !first->value) return arguments;
    // The switch sign and name are kept together, and the value becomes the second argument:
    // "-load:Gaming" becomes "-load" and "Gaming", with any later arguments following unchanged.
    std::vector<std::u16string> separated = {arguments.front().substr(0, first->name.size() + 1),
                                             std::u16string(*first->value)};
    separated.insert(separated.end(), arguments.begin() + 1, arguments.end());
    return separated;
}

std::optional<CommandReading> ReadPanelCommand(const std::vector<std::u16string>& given) {
    if (given.empty()) return std::nullopt;
    const CommandName* command = NamedCommand(given.front());
    if (!command) return std::nullopt;
    const std::vector<std::u16string> arguments = SeparatedArguments(given);
    // Every argument is checked before the count, extras included, so an overlong or
    // control-bearing extra argument is reported as that rather than as one too many.
    for (const std::u16string& argument : arguments) {
        if (argument.size() > kLongestCommandArgument) return Problem(command->name, u"too long");
        if (HoldsControlCharacter(argument)) {
            return Problem(command->name, u"holds a control character");
        }
    }
    const bool takesValue = command->value != Value::None;
    const std::size_t expected = takesValue ? 2 : 1;
    // Example: "/eq" alone has one argument where two are expected and needs a value; "/show x"
    // has two where one is expected and takes no value.
    if (arguments.size() < expected) return Problem(command->name, u"needs a value");
    if (arguments.size() > expected) {
        return Problem(command->name, takesValue ? u"takes no more arguments" : u"takes no value");
    }
    // A command without a value passes an empty view, which the None case never reads.
    return ReadValue(*command, takesValue ? std::u16string_view(arguments[1]) : u"");
}

std::u16string PanelCommandNames() {
    std::u16string names;
    for (const CommandName& command : kCommands) {
        if (!names.empty()) names += u", ";
        names += u"/" + std::u16string(command.name);
    }
    return names;
}

// The enum's values are the exit codes themselves, so Done exits with 0 and NoRunningPanel with 4.
int ExitCodeOf(CommandOutcome outcome) { return static_cast<int>(outcome); }

std::optional<CommandOutcome> OutcomeOfExitCode(int code) {
    for (const auto& entry : kOutcomeTexts) {
        if (ExitCodeOf(entry.outcome) == code) return entry.outcome;
    }
    return std::nullopt;
}

std::u16string CommandOutcomeLine(const std::vector<std::u16string>& arguments,
                                  CommandOutcome outcome, std::u16string_view detail) {
    std::u16string typed;
    for (const std::u16string& argument : arguments) {
        if (!typed.empty()) typed += u' ';
        typed += argument;
    }
    // Shown as typed, but not a whole command line's worth, nor half a character.
    constexpr std::size_t kShown = 200;
    if (typed.size() > kShown) {
        // Keeping a high surrogate as the last unit would leave half a pair, so one unit fewer is
        // kept. Example: with 250 units and unit 199 a high surrogate, 199 units and "..." remain.
        const bool pairCut = typed[kShown - 1] >= 0xD800 && typed[kShown - 1] <= 0xDBFF;
        typed = typed.substr(0, pairCut ? kShown - 1 : kShown) + u"...";
    }
    std::u16string said;
    for (const auto& entry : kOutcomeTexts) {
        // An outcome missing from the table leaves the words empty, so only the detail and the
        // exit code are shown.
        if (entry.outcome == outcome) said = entry.said;
    }
    if (!detail.empty()) said += u": " + std::u16string(detail);
    return u"Tonedeck " + typed + u": " + said + u" (exit code " +
           DecimalText(ExitCodeOf(outcome)) + u")\r\n";
}

}  // namespace tonedeck
