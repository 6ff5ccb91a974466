#pragma once
// One device of the family as a command acts on it: picked from the nodes, opened (the node held
// for the whole command), its settings file read before and written after, and the settings logic
// of the Windows panel between them.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/tonedeck_cli.h"
#include "common/device_id_mgr.h"

namespace tonedeck {

// The nodes whose USB device the group names.
std::vector<DeviceNode> FamilyNodes(const std::vector<DeviceNode>& nodes,
                                    const CDeviceIdMgr& group);

struct OpenTrial {
    bool opened = false;
    CliExit exit = CliExit::Done;
    std::u16string reason;  // the node, the call and the system's reason
};

// What a failed call on a node means for the command.
OpenTrial JudgeFailure(const NodeFailure& failure);

// Opens the node as the device's and closes it again.
OpenTrial TryOpen(NodeBus& bus, const DeviceNode& node);

// status, preset, eq, band, 3d, led, reset, load, save, apply.
int RunDeviceCommand(const CliRequest& request, CliPorts ports, const CliPlaces& places,
                     const CDeviceIdMgr& group, std::ostream& out, std::ostream& err);

// Every device of the family gets its stored settings now and at each plug, until `stop`.
int RunWatch(const CliRequest& request, CliPorts ports, const CliPlaces& places,
             const CDeviceIdMgr& group, std::ostream& out, std::ostream& err,
             const StopRequested& stop);

}  // namespace tonedeck
