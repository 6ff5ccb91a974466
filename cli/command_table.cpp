/*
 * Fixed constexpr tables of the commands, options and exit codes, handed out as spans in
 * declaration order. CliCommandOf finds a command's entry by its id.
 */
#include "cli/command_table.h"

#include <array>

namespace tonedeck {

namespace {

using C = CliCommandId;

// This order is the order CliCommandTable returns, and the reader matches typed words against
// name. The fifth field marks commands that need a device. The last three entries leave it false
// and carry windowsOnly text, which makes the reader return them without checking their operands.
constexpr std::array kCommands = {
    CliCommandInfo{C::List, u"list", u"",
                   u"devices of the family, their node, and whether we may open it"},
    CliCommandInfo{C::Status, u"status", u"",
                   u"the settings stored for the device, and what the device reads back", true},
    CliCommandInfo{C::Preset, u"preset", u"1..4", u"switch to equalizer preset S1 to S4", true},
    CliCommandInfo{C::Eq, u"eq", u"on|off|toggle", u"the equalizer", true},
    CliCommandInfo{
        C::Band, u"band", u"60|300|1200|3600|12000 <0..4095 | -100%..+100%>",
        u"one band of the current preset: a code, or a knob place in percent (0% is flat)", true},
    CliCommandInfo{C::D3, u"3d", u"on|off|toggle", u"the 3D effect", true},
    CliCommandInfo{C::Led, u"led", u"on|off|toggle", u"the device's light", true},
    CliCommandInfo{C::Reset, u"reset", u"", u"every setting back to its shipped value", true},
    CliCommandInfo{C::Load, u"load", u"<profile.ini>",
                   u"take a profile (the Windows panel's files) and put it on the device", true},
    CliCommandInfo{C::Save, u"save", u"<profile.ini>",
                   u"write the device's settings as a profile the Windows panel reads", true},
    CliCommandInfo{C::Apply, u"apply", u"",
                   u"put the stored settings on the device (for a plug hook)", true},
    CliCommandInfo{
        C::Watch, u"watch", u"",
        u"stay running and put each device's stored settings back whenever it is plugged in"},
    CliCommandInfo{
        C::UdevRule, u"udev-rule", u"",
        u"print the udev rule that lets the signed-in user open the devices without sudo"},
    CliCommandInfo{
        C::Effect, u"effect", u"", u"room effects", false,
        u"Room effects run in the Windows filter driver, which Linux does not have: only "
        u"the Windows panel sets them."},
    CliCommandInfo{
        C::Virtual71, u"virtual71", u"", u"virtual 7.1", false,
        u"Virtual 7.1 runs in the Windows filter driver, which Linux does not have: only "
        u"the Windows panel sets it."},
    CliCommandInfo{
        C::MicMute, u"micmute", u"", u"the microphone", false,
        u"The microphone's gain, mute and boost are a Windows audio endpoint setting: on "
        u"Linux the sound system's mixer sets them."},
};

// Only --device takes an operand. -h and --man-page are read by the argument reader but are not
// listed here.
constexpr std::array kOptions = {
    CliOptionInfo{u"--device", u"<node|serial>",
                  u"the device to act on, by its node (/dev/hidraw3) or serial number"},
    CliOptionInfo{u"--json", u"",
                  u"answer in JSON, with the field \"format\" for its layout's version"},
    CliOptionInfo{u"--help", u"", u"this text"},
};

// Lists every CliExit value once, in the enum's order.
constexpr std::array kExits = {
    CliExitInfo{CliExit::Done, u"done"},
    CliExitInfo{CliExit::Failed, u"the device or a file refused; the message names it and why"},
    CliExitInfo{CliExit::BadArgument, u"bad argument, nothing done"},
    CliExitInfo{CliExit::NoDevice, u"no device, nothing done"},
    CliExitInfo{CliExit::NoPermission, u"the device may not be opened: install the udev rule"},
    CliExitInfo{CliExit::ProfileProblem, u"the profile or settings file is missing or damaged"},
};

}  // namespace

// The span views the static array, so it stays valid for the program's whole run.
std::span<const CliCommandInfo> CliCommandTable() { return kCommands; }

// Linear search by id. Every CliCommandId has an entry, so the fallback to the first entry (list)
// is reached only for a value outside the enum.
const CliCommandInfo& CliCommandOf(CliCommandId id) {
    for (const CliCommandInfo& info : kCommands) {
        if (info.id == id) return info;
    }
    return kCommands.front();
}

std::span<const CliOptionInfo> CliOptionTable() { return kOptions; }
std::span<const CliExitInfo> CliExitTable() { return kExits; }

}  // namespace tonedeck
