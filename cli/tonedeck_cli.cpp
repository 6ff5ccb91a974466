/*
 * Runs one command line. It reads the arguments, answers help and man page requests, turns away
 * commands only the Windows panel has, and loads the device-ID group. It then hands the request to
 * list, udev-rule, watch or the device commands. Every refusal goes through Refuse with a request
 * carrying the json flag, so errors come in the same form as answers.
 */
#include "cli/tonedeck_cli.h"

#include <cerrno>
#include <optional>

#include "cli/cli_answer.h"
#include "cli/command_line.h"
#include "cli/device_session.h"
#include "cli/help_text.h"
#include "cli/json_text.h"
#include "cli/udev_rule.h"
#include "common/device_id_mgr.h"
#include "common/text.h"

namespace tonedeck {

namespace {

// Turns one node into a JSON object. mayOpen is left out when it has no value and reason when why
// is empty, so a node that opened carries no reason.
std::string NodeJson(const DeviceNode& node, std::optional<bool> mayOpen, std::u16string_view why) {
    JsonObject object;
    object.Text("node", node.node)
        .Text("id", HexText(node.vendorId, 4) + u":" + HexText(node.productId, 4))
        .Text("serial", node.serial)
        .Text("place", node.place)
        .Text("name", node.name);
    if (mayOpen) object.Flag("mayOpen", *mayOpen);
    if (!why.empty()) object.Text("reason", why);
    return object.Done();
}

int RunList(const CliRequest& request, CliPorts ports, const CDeviceIdMgr& group, std::ostream& out,
            std::ostream& err) {
    // An empty optional means udev could not list the nodes at all; this is told apart from a list
    // with no family nodes, which still ends with Done.
    const auto nodes = ports.nodes.List();
    if (!nodes) {
        return Refuse(request, u"list", CliExit::NoDevice, u"udev cannot list the hidraw nodes",
                      out, err);
    }
    JsonArray devices;
    std::u16string lines;
    int count = 0;
    for (const DeviceNode& node : FamilyNodes(*nodes, group)) {
        // Each node is opened and closed once so the listing can say whether this user may open
        // it. A node that fails still counts and is listed with its reason.
        const OpenTrial trial = TryOpen(ports.bus, node);
        ++count;
        devices.Raw(NodeJson(node, trial.opened, trial.opened ? u"" : trial.reason));
        lines += node.node + u"  " + HexText(node.vendorId, 4) + u":" + HexText(node.productId, 4);
        if (!node.serial.empty()) lines += u"  serial " + node.serial;
        if (!node.name.empty()) lines += u"  \"" + node.name + u"\"";
        lines += trial.opened ? u"  may open" : u"  may not open (" + trial.reason + u")";
        lines += u"\n";
    }
    // With --json the devices array is written even when empty, so a count of zero gives
    // devices:[] rather than the plain sentence.
    if (request.json) {
        out << JsonObject()
                   .Number("format", kJsonFormatVersion)
                   .Text("command", u"list")
                   .Number("exit", 0)
                   .Raw("devices", devices.Done())
                   .Done()
            << "\n";
    } else if (count == 0) {
        Say(out, u"No device of the family is plugged in.\n");
    } else {
        Say(out, lines);
    }
    return Code(CliExit::Done);
}

int RunUdevRule(const CliRequest& request, const CDeviceIdMgr& group, std::ostream& out) {
    // The rule comes from the accepted patterns of the group already loaded. The same text goes
    // out plain, or as the rule field of the JSON object.
    const std::u16string rule = UdevRuleText(group.accepted());
    if (request.json) {
        out << JsonObject()
                   .Number("format", kJsonFormatVersion)
                   .Text("command", u"udev-rule")
                   .Number("exit", 0)
                   .Text("file", kUdevRuleFileName)
                   .Text("rule", rule)
                   .Done()
            << "\n";
    } else {
        Say(out, rule);
    }
    return Code(CliExit::Done);
}

}  // namespace

int RunTonedeck(const std::vector<std::u16string>& arguments, CliPorts ports,
                const CliPlaces& places, std::ostream& out, std::ostream& err,
                const StopRequested& stop) {
    const CliReading reading = ReadCliArguments(arguments);
    // A failed reading yields no request, so --json is looked for among the raw arguments by hand;
    // this way the error still comes in the asked form, with an empty command name.
    if (const auto* problem = std::get_if<CliProblem>(&reading)) {
        bool json = false;
        for (const auto& argument : arguments) json = json || argument == u"--json";
        CliRequest asked;
        asked.json = json;
        return Refuse(asked, u"", CliExit::BadArgument, problem->reason, out, err);
    }
    const CliRequest& request = std::get<CliRequest>(reading);
    // Help and the man page need no device group, so they are answered before the group file is
    // read.
    if (request.help || request.manPage) {
        Say(out, request.help ? HelpText() : ManPageText());
        return Code(CliExit::Done);
    }
    const CliCommandInfo& info = CliCommandOf(request.command);
    // A command that only the Windows panel has is a bad argument here. It is reported with its
    // note before any file or device is touched.
    if (!info.windowsOnly.empty()) {
        return Refuse(request, info.name, CliExit::BadArgument,
                      std::u16string(info.name) + u": " + std::u16string(info.windowsOnly), out,
                      err);
    }

    CDeviceIdMgr group(ports.files);
    // A group that loads but accepts no pattern is refused as well, since no node could then be
    // named by the group.
    if (group.LoadGroup(places.groupFile, kUsbGroupSection) != kGroupLoaded ||
        group.accepted().empty()) {
        return Refuse(request, info.name, CliExit::Failed,
                      u"the device-ID group cannot be read from " + places.groupFile, out, err);
    }
    switch (request.command) {
        case CliCommandId::List:
            return RunList(request, ports, group, out, err);
        case CliCommandId::UdevRule:
            return RunUdevRule(request, group, out);
        case CliCommandId::Watch:
            return RunWatch(request, ports, places, group, out, err, stop);
        // Every command not handled above goes to RunDeviceCommand.
        default:
            return RunDeviceCommand(request, ports, places, group, out, err);
    }
}

}  // namespace tonedeck
