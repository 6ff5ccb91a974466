#pragma once
// "Tonedeck.exe /preset 2" and its kin: a command for the panel that already runs, read from the
// program's arguments (or from the hand-over message, which carries the same arguments).

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "panel/app/quick_actions.h"

namespace tonedeck {

// Longest argument taken: a profile path may use the whole of a Windows path.
inline constexpr std::size_t kLongestCommandArgument = 32767;

enum class SwitchTo { On, Off, Toggle };

struct PanelCommand {
    enum class Kind { Action, Switch, Load, Show, Hide };
    Kind kind = Kind::Show;
    QuickAction action = QuickAction::Preset1;  // Action and Switch: the button it presses
    SwitchTo to = SwitchTo::Toggle;             // Switch
    std::u16string file;                        // Load, as given
};

// Why the arguments are not a command, for the console line.
struct CommandProblem {
    std::u16string reason;
};

using CommandReading = std::variant<PanelCommand, CommandProblem>;

// The arguments with a value written into the first one ("/preset=2", "-load:Gaming") as a
// value of its own, the way the commands are handed over.
std::vector<std::u16string> SeparatedArguments(const std::vector<std::u16string>& arguments);

// The arguments after the program's name, "/" or "-" before the command's name, its value after
// a blank, "=" or ":"; names and values in any case. nullopt when the first argument names no
// panel command.
std::optional<CommandReading> ReadPanelCommand(const std::vector<std::u16string>& arguments);

// "/preset, /eq, ...": every command's name, for a line that tells what can be typed.
std::u16string PanelCommandNames();

// What the command line exits with; the hand-over's answer carries the same.
enum class CommandOutcome {
    Done = 0,
    BadArgument = 2,
    NoDevice = 3,
    NoRunningPanel = 4,
    // The panel was busy with another input (a message box, a drag), did not answer in time, or
    // did not understand the message: nothing was done.
    NotDone = 5,
    // "/load": the profile is missing, unreadable or damaged (the panel shows which and why).
    ProfileProblem = 6,
};

int ExitCodeOf(CommandOutcome outcome);
// nullopt for a code that is no outcome.
std::optional<CommandOutcome> OutcomeOfExitCode(int code);

// The one line a command start prints: the command as typed, then what became of it.
std::u16string CommandOutcomeLine(const std::vector<std::u16string>& arguments,
                                  CommandOutcome outcome, std::u16string_view detail = {});

}  // namespace tonedeck
