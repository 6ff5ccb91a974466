/*
 * Runs a device command on Linux. It lists the hidraw nodes and picks the single family device, or
 * the one named by --device. It opens that device for a SettingsController that drives it over
 * HID, loads the device's settings file and its preset number, and applies the command. For status
 * it reads the registers back, and it writes the settings file again when the command changed
 * them. Failures the bus logs on the node become exit codes through JudgeFailure. watch runs apply
 * on each family device already plugged in, then on each later arrival, until stop() says to end.
 */
#include "cli/device_session.h"

#include <cerrno>

#include "cli/cli_answer.h"
#include "cli/headless_panel.h"
#include "cli/json_text.h"
#include "cli/udev_rule.h"
#include "common/text.h"
#include "common/user_file.h"
#include "panel/device/device_identity.h"
#include "panel/device/driver_channel.h"
#include "panel/settings/profile_format.h"
#include "panel/settings/register_map.h"
#include "panel/settings/settings_controller.h"

namespace tonedeck {

namespace {

// How long `watch` waits for udev before it asks whether to stop.
constexpr int kWatchWaitMs = 200;

// The profile carries no preset number: as the Windows panel keeps the user's in its own
// configuration, the command line keeps each device's beside the settings files.
constexpr char16_t kConfigFileName[] = u"tonedeck.cfg";
// Each device's preset number is kept in tonedeck.cfg under this section, keyed by the device's
// identity text.
constexpr char16_t kCurrentPresetSection[] = u"CurrentPreset";

// "1" to "4"; anything else is no preset and the device starts on S1, as the panel does.
int PresetNumber(const std::optional<std::u16string>& value) {
    // Exactly one character from '1' up to kPresetCount counts; "0", an empty value or two
    // characters all fall back to 1.
    if (value && value->size() == 1 && (*value)[0] >= u'1' && (*value)[0] < u'1' + kPresetCount) {
        return (*value)[0] - u'0';
    }
    return 1;
}

std::u16string FailureText(const NodeFailure& failure) {
    std::u16string text = failure.node + u": " + failure.call + u": " + failure.reason;
    // An input-report read refused with EINVAL or ENOTTY gets the kernel note appended; every
    // other failure is just node, call and reason.
    if (failure.call == u"HIDIOCGINPUT" && (failure.code == EINVAL || failure.code == ENOTTY)) {
        text += u" (reading input reports needs Linux 5.11 or later)";
    }
    return text;
}

std::u16string IdText(uint16_t vendor, uint16_t product) {
    return HexText(vendor, 4) + u":" + HexText(product, 4);
}

// Every folder of `path` that is missing, outermost first.
void CreateFolders(FileSystem& files, const std::u16string& path) {
    // Each '/' after the first character, and the path's end, marks a prefix to check, so
    // "/home/a/b" checks "/home", then "/home/a", then "/home/a/b". Starting at 1 skips the root's
    // own slash.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == u'/') {
            const std::u16string folder = path.substr(0, at);
            if (!files.DirectoryExists(folder)) files.CreateFolder(folder);
        }
    }
}

std::u16string ProblemList(const std::vector<ProfileValueProblem>& problems) {
    std::u16string text;
    for (const ProfileValueProblem& problem : problems) {
        // Each problem is appended as ` [section] key="value"` with a leading space, so the list
        // can follow a colon directly.
        text += u" [" + problem.section + u"] " + problem.key + u"=\"" + problem.value + u"\"";
    }
    return text;
}

struct Picked {
    std::optional<DeviceNode> node;
    CliExit exit = CliExit::Done;
    std::u16string reason;
};

// With --device, the device is matched among all nodes by its node or its serial, and must then
// also be in the family. Without --device, exactly one family node must be plugged in. Two or more
// give BadArgument, with each node and serial listed.
Picked PickNode(const std::vector<DeviceNode>& all, const CDeviceIdMgr& group,
                const std::u16string& wanted) {
    const std::vector<DeviceNode> family = FamilyNodes(all, group);
    if (!wanted.empty()) {
        for (const DeviceNode& node : all) {
            // An empty serial never matches, so a device without one can be named only by its
            // node.
            if (node.node != wanted && (node.serial.empty() || node.serial != wanted)) continue;
            for (const DeviceNode& member : family) {
                // The first node that matches decides: if it is outside the family the search ends
                // with NoDevice, even if a later node would match.
                if (member.node == node.node) return {node};
            }
            return {std::nullopt, CliExit::NoDevice,
                    node.node + u" (" + IdText(node.vendorId, node.productId) +
                        u") is not a device of the family"};
        }
        return {std::nullopt, CliExit::NoDevice, u"no device " + wanted + u" is plugged in"};
    }
    if (family.empty()) {
        return {std::nullopt, CliExit::NoDevice, u"no device of the family is plugged in"};
    }
    if (family.size() > 1) {
        std::u16string names;
        for (const DeviceNode& node : family) {
            names += u" " + node.node;
            if (!node.serial.empty()) names += u" (serial " + node.serial + u")";
        }
        return {std::nullopt, CliExit::BadArgument,
                DecimalText(static_cast<long long>(family.size())) +
                    u" devices are plugged in; pick one with --device:" + names};
    }
    return {family.front()};
}

// Band codes go out as raw numbers. "presets" is an array of kPresetCount arrays, preset 1 first,
// each taken from the preset store.
std::string SettingsJson(const SoundSettings& settings) {
    JsonArray bands;
    for (uint16_t code : settings.eqBlock.bands) bands.Raw(std::to_string(code));
    JsonArray presets;
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        JsonArray codes;
        for (uint16_t code : settings.presets.Load(preset).bands) codes.Raw(std::to_string(code));
        presets.Raw(codes.Done());
    }
    return JsonObject()
        .Number("preset", settings.currentPreset)
        .Flag("eq", settings.eqEnable)
        .Flag("3d", settings.d3Enable)
        .Flag("led", settings.ledOn)
        .Raw("bands", bands.Done())
        .Raw("presets", presets.Done())
        .Raw("3dValues", JsonObject()
                             .Flag("fbm", settings.d3.fbm)
                             .Number("leftAlpha", settings.d3.leftAlpha)
                             .Number("leftBeta", settings.d3.leftBeta)
                             .Number("rightAlpha", settings.d3.rightAlpha)
                             .Number("rightBeta", settings.d3.rightBeta)
                             .Done())
        .Done();
}

std::u16string OnOff(bool on) { return on ? u"on" : u"off"; }

// Two lines: the switches first, then each band's frequency and code, with the last band ending
// the line.
std::u16string SettingsLines(const SoundSettings& settings) {
    std::u16string text = u"preset S" + DecimalText(settings.currentPreset) + u", equalizer " +
                          OnOff(settings.eqEnable) + u", 3D " + OnOff(settings.d3Enable) +
                          u", LED " + OnOff(settings.ledOn) + u"\nbands ";
    for (int band = 0; band < kBandCount; ++band) {
        text += DecimalText(kBandFrequencies[band]) + u" Hz " +
                DecimalText(settings.eqBlock.bands[static_cast<std::size_t>(band)]) +
                (band + 1 < kBandCount ? u", " : u"\n");
    }
    return text;
}

// The device's own answer: the switches and the live block as its registers hold them.
struct Readback {
    bool complete = false;
    bool dsp = false;
    bool eq = false;
    bool d3 = false;
    std::array<uint16_t, kBandCount> bands{};
};

// Reads the DSP control register, the 3D control register and ten EQ registers, in that order. The
// first failed read returns a Readback with complete false and every other field at its default.
Readback ReadBack(HidChannel& hid, DeviceHandle handle) {
    Readback back;
    auto read = [&](uint16_t address, uint8_t& value) {
        return hid.ReadRegister(handle, address, value) == 0;
    };
    uint8_t dsp = 0;
    uint8_t control3D = 0;
    std::array<uint8_t, 10> eq{};
    if (!read(kRegDspControl, dsp) || !read(kReg3DControl, control3D)) return back;
    for (int i = 0; i < 10; ++i) {
        if (!read(static_cast<uint16_t>(kRegEqFirst + i), eq[static_cast<std::size_t>(i)])) {
            return back;
        }
    }
    back.complete = true;
    // The masked bytes convert to bool, so any set bit in the mask reads as on.
    back.dsp = dsp & kDspEnableBit;
    back.d3 = control3D & k3DEnableBit;
    // The tenth EQ register holds the bypass bit, so the equalizer reads on when that bit is
    // clear.
    back.eq = !(eq[9] & kEqBypassBit);
    for (int band = 0; band < kBandCount; ++band) {
        // Each band takes two registers, low byte then high byte, and only the low four bits of
        // the high byte count, which gives a 12-bit code. For example, low 0x34 with high 0x0A
        // gives 0xA34, which is 2612.
        const uint8_t low = eq[static_cast<std::size_t>(2 * band)];
        const uint8_t high = eq[static_cast<std::size_t>(2 * band + 1)] & 0x0F;
        back.bands[static_cast<std::size_t>(band)] = static_cast<uint16_t>(low | (high << 8));
    }
    return back;
}

// Ties one node to a SettingsController. The constructor derives the settings file's path from the
// device's identity. Open must succeed before the controller is used; ReadStored then fills the
// model, and Store writes it back. The destructor calls ListOnly with an empty node, undoing the
// ListOnly call that Open makes.
class DeviceSession {
  public:
    DeviceSession(CliPorts ports, const CliPlaces& places, const DeviceNode& node)
        : ports_(ports),
          node_(node),
          picked_(node.vendorId, node.productId),
          hid_(ports.bus),
          driver_(ports.driver),
          controller_(settings_, {hid_, driver_, picked_, ports.clock, view_, mic_, hook_}, 6) {
        const DeviceIdentity identity{
            node.vendorId, node.productId,
            InstanceOfName(node.serial.empty() ? node.place : node.serial)};
        folder_ = places.settingsFolder;
        path_ = folder_ + u"/" + DeviceSettingsFileName(identity);
        configPath_ = folder_ + u"/" + kConfigFileName;
        identityText_ = IdentityText(identity);
    }
    ~DeviceSession() { ports_.bus.ListOnly({}); }

    OpenTrial Open() {
        // Limits the bus to this node so that opening by vendor and product id reaches it;
        // failures logged past `before` belong to this open.
        ports_.bus.ListOnly(node_.node);
        const std::size_t before = ports_.bus.failures().size();
        OwnedHidHandle handle = hid_.OpenHidDevice(node_.vendorId, node_.productId);
        if (!handle) {
            // The first failure the bus logged during this open decides the exit; a refusal with
            // none logged means the node did not answer as the expected ids.
            if (ports_.bus.failures().size() > before)
                return JudgeFailure(ports_.bus.failures()[before]);
            return {false, CliExit::NoDevice,
                    node_.node + u" does not answer as " + IdText(node_.vendorId, node_.productId)};
        }
        picked_.Hold(std::move(handle));
        controller_.ResetSettings();
        controller_.SetDevicePresent(true);
        return {true};
    }

    // The device's stored settings into the model, without traffic; a damaged part is reported,
    // keeps its start value, and the file as found is kept aside.
    void ReadStored(std::ostream& err) {
        // The preset is read from the config file before the settings file, so it still applies
        // when the settings file is missing or unreadable.
        storedPreset_ = PresetNumber(ReadUserDocument(ports_.files, configPath_)
                                         .Value(kCurrentPresetSection, identityText_));
        settings_.currentPreset = storedPreset_;
        UserFileRead read = ReadUserFile(ports_.files, path_);
        if (read.status != FileReadStatus::Ok) {
            // A missing file quietly takes the shipped defaults; any other read failure is
            // reported on err first.
            if (!read.missing) {
                Say(err, u"tonedeck: " + FileProblemText(path_, ReadFailure(read.status)) +
                             u"; the shipped settings are used\n");
            }
            stored_ = controller_.ShippedDefaults();
            return;
        }
        stored_ = ProfileDocument(read.bytes, ProfileMarks::All);
        std::vector<ProfileValueProblem> problems;
        controller_.TakeProfile(*stored_, problems);
        if (!problems.empty()) {
            const bool kept = KeepDamagedCopy(ports_.files, path_, read.bytes);
            Say(err, u"tonedeck: " + path_ + u" is damaged; its other settings are used:" +
                         ProblemList(problems) +
                         (kept ? u"; the file as found is kept as " + DamagedPathOf(path_)
                               : std::u16string(u"; it could not be kept aside")) +
                         u"\n");
            // The damaged values keep their start values, and the next write makes the file whole.
            stored_ = ProfileDocumentOf(settings_);
            // Makes apply write the file even though it changes nothing, so the damaged file is
            // replaced.
            repair_ = true;
        }
    }

    std::optional<FileError> Store() {
        // The folders are made before every write, so the first run creates the settings folder.
        CreateFolders(ports_.files, folder_);
        if (auto failure =
                WriteUserFile(ports_.files, path_, ProfileDocumentOf(settings_).Bytes())) {
            return failure;
        }
        // The config file is written only when the preset differs from the one read, so commands
        // that keep the preset leave it untouched.
        if (settings_.currentPreset == storedPreset_) return std::nullopt;
        return WriteUserValues(
            ports_.files, configPath_,
            {{kCurrentPresetSection, identityText_, FormatNumber(settings_.currentPreset)}});
    }

    // The first failure on the node since `from`, if any.
    std::optional<NodeFailure> FailureSince(std::size_t from) const {
        if (ports_.bus.failures().size() <= from) return std::nullopt;
        return ports_.bus.failures()[from];
    }

    SettingsController& controller() { return controller_; }
    const SoundSettings& settings() const { return settings_; }
    // The shipped settings start on S1.
    void StartOnFirstPreset() { settings_.currentPreset = 1; }
    const ProfileDocument& stored() const { return *stored_; }
    const std::u16string& path() const { return path_; }
    const DeviceNode& node() const { return node_; }
    bool repair() const { return repair_; }
    HidChannel& hid() { return hid_; }
    DeviceHandle handle() const { return picked_.presenceHandle(); }

  private:
    CliPorts ports_;
    DeviceNode node_;
    PickedDevice picked_;
    HidChannel hid_;
    DriverChannel driver_;
    HeadlessView view_;
    NoWindowsMicrophone mic_;
    NoProfileHook hook_;
    SoundSettings settings_;
    // Declared after every member it is given, so those members are built before it and destroyed
    // after it.
    SettingsController controller_;
    std::u16string folder_;
    std::u16string path_;
    std::u16string configPath_;
    std::u16string identityText_;
    int storedPreset_ = 1;
    std::optional<ProfileDocument> stored_;
    bool repair_ = false;
};

// Toggle wants the opposite of the current state; otherwise the result is true only for On, so Off
// gives false.
bool Wanted(SwitchTo to, bool now) { return to == SwitchTo::Toggle ? !now : to == SwitchTo::On; }

struct Outcome {
    CliExit exit = CliExit::Done;
    std::u16string problem;
    bool changed = false;  // the settings file is to be written
};

Outcome LoadProfile(DeviceSession& session, FileSystem& files, const std::u16string& file) {
    std::vector<uint8_t> bytes;
    // Each refusal below gives ProfileProblem with changed left false, so nothing is stored.
    if (!files.FileExists(file)) return {CliExit::ProfileProblem, file + u": no such profile"};
    if (files.ReadWholeFile(file, bytes) != FileReadStatus::Ok) {
        return {CliExit::ProfileProblem, file + u": the profile cannot be read"};
    }
    const ProfileDocument document(bytes, ProfileMarks::All);
    // A file with none of the profile's keys is refused before the controller sees it, so nothing
    // from it is applied.
    if (!HoldsAnyProfileKey(document)) {
        return {CliExit::ProfileProblem, file + u": holds no sound settings; nothing was loaded"};
    }
    std::vector<ProfileValueProblem> problems;
    session.controller().ReadProfile(document, problems);
    if (!problems.empty()) {
        // With damaged values, the readable ones are still taken and changed stays true, so they
        // are stored even though the exit is ProfileProblem.
        return {CliExit::ProfileProblem,
                file + u": damaged; loaded without" + ProblemList(problems), true};
    }
    return {CliExit::Done, {}, true};
}

Outcome Execute(const CliRequest& request, DeviceSession& session, CliPorts ports) {
    SettingsController& controller = session.controller();
    const SoundSettings& settings = session.settings();
    switch (request.command) {
        case CliCommandId::Preset:
            controller.SelectPreset(request.preset);
            return {CliExit::Done, {}, true};
        case CliCommandId::Eq:
            // Each switch is toggled only when the wanted state differs, so "eq on" on an
            // equalizer that is already on sends nothing. changed is still true, so the file is
            // written anyway.
            if (Wanted(request.to, settings.eqEnable) != settings.eqEnable)
                controller.ToggleEqEnable();
            return {CliExit::Done, {}, true};
        case CliCommandId::D3:
            if (Wanted(request.to, settings.d3Enable) != settings.d3Enable)
                controller.Toggle3DEnable();
            return {CliExit::Done, {}, true};
        case CliCommandId::Led:
            if (Wanted(request.to, settings.ledOn) != settings.ledOn) controller.ToggleLed();
            return {CliExit::Done, {}, true};
        case CliCommandId::Band:
            controller.SetEqBand(request.band, request.code);
            return {CliExit::Done, {}, true};
        case CliCommandId::Reset: {
            // The preset goes back to 1 before the defaults are read, since a profile carries no
            // preset number.
            session.StartOnFirstPreset();
            std::vector<ProfileValueProblem> problems;
            controller.ReadProfile(controller.ShippedDefaults(), problems);
            return {CliExit::Done, {}, true};
        }
        case CliCommandId::Apply: {
            std::vector<ProfileValueProblem> problems;
            // Apply replays the stored document, and writes the file only when ReadStored found it
            // damaged.
            controller.ReadProfile(session.stored(), problems);
            return {CliExit::Done, {}, session.repair()};
        }
        case CliCommandId::Load:
            return LoadProfile(session, ports.files, request.file);
        case CliCommandId::Save: {
            // Save writes only the user's named file; changed stays false, so the device's own
            // settings file is not rewritten.
            const ProfileDocument document = controller.ProfileForSaving();
            if (auto failure = WriteUserFile(ports.files, request.file, document.Bytes())) {
                return {CliExit::Failed, FileProblemText(request.file, *failure)};
            }
            return {};
        }
        default:
            return {};
    }
}

std::string DeviceJson(const DeviceNode& node) {
    return JsonObject()
        .Text("node", node.node)
        .Text("id", IdText(node.vendorId, node.productId))
        .Text("serial", node.serial)
        .Text("place", node.place)
        .Text("name", node.name)
        .Done();
}

// One device: open, read its settings, run the command, write them back.
int RunOnNode(const CliRequest& request, CliPorts ports, const CliPlaces& places,
              const DeviceNode& node, std::ostream& out, std::ostream& err) {
    const std::u16string name(CliCommandOf(request.command).name);
    DeviceSession session(ports, places, node);
    const OpenTrial opened = session.Open();
    if (!opened.opened) return Refuse(request, name, opened.exit, opened.reason, out, err);
    // Stored settings are read after a successful open and before the command runs, so every
    // command starts from the device's file.
    session.ReadStored(err);
    // Bus failures logged from here on, by the command or the status readback, are charged to the
    // command.
    const std::size_t before = ports.bus.failures().size();
    Outcome outcome = Execute(request, session, ports);
    std::optional<Readback> back;
    if (request.command == CliCommandId::Status) back = ReadBack(session.hid(), session.handle());
    if (const auto failure = session.FailureSince(before);
        failure && outcome.exit == CliExit::Done) {
        const OpenTrial judged = JudgeFailure(*failure);
        outcome.exit = judged.exit;
        outcome.problem = u"the device did not take everything: " + judged.reason +
                          u"; the settings are kept and go to the device with tonedeck apply";
    }
    // The file is stored even when the device refused part of the settings, which the message's
    // "the settings are kept" depends on; a store failure then outranks any earlier exit.
    if (outcome.changed) {
        if (auto failure = session.Store()) {
            return Refuse(request, name, CliExit::Failed,
                          u"the settings were sent but not kept: " +
                              FileProblemText(session.path(), *failure),
                          out, err);
        }
    }
    if (outcome.exit != CliExit::Done)
        return Refuse(request, name, outcome.exit, outcome.problem, out, err);
    if (request.json) {
        JsonObject answer;
        answer.Number("format", kJsonFormatVersion)
            .Text("command", name)
            .Number("exit", 0)
            .Raw("device", DeviceJson(node))
            .Text("settingsFile", session.path())
            .Raw("settings", SettingsJson(session.settings()));
        // readBack is left out of the JSON when any register read failed, rather than sent half
        // filled.
        if (back && back->complete) {
            JsonArray bands;
            for (uint16_t code : back->bands) bands.Raw(std::to_string(code));
            answer.Raw("readBack", JsonObject()
                                       .Flag("dsp", back->dsp)
                                       .Flag("eq", back->eq)
                                       .Flag("3d", back->d3)
                                       .Raw("bands", bands.Done())
                                       .Done());
        }
        out << answer.Done() << "\n";
        return Code(CliExit::Done);
    }
    if (request.command == CliCommandId::Status) {
        std::u16string text =
            u"device   " + node.node + u"  " + IdText(node.vendorId, node.productId);
        if (!node.serial.empty()) text += u"  serial " + node.serial;
        text += u"\nsettings " + session.path() + u"\n" + SettingsLines(session.settings());
        if (back && back->complete) {
            text += u"the device reads back: DSP " + OnOff(back->dsp) + u", equalizer " +
                    OnOff(back->eq) + u", 3D " + OnOff(back->d3) + u", bands";
            for (uint16_t code : back->bands) text += u" " + DecimalText(code);
            text += u"\n";
        } else {
            text += u"the device reads nothing back\n";
        }
        Say(out, text);
    } else if (request.command == CliCommandId::Save) {
        Say(out, u"saved " + request.file + u"\n");
    } else {
        Say(out, node.node + u": " + SettingsLines(session.settings()));
    }
    return Code(CliExit::Done);
}

}  // namespace

// Keeps the nodes whose family hardware id the group matches, in their listed order.
std::vector<DeviceNode> FamilyNodes(const std::vector<DeviceNode>& nodes,
                                    const CDeviceIdMgr& group) {
    std::vector<DeviceNode> family;
    for (const DeviceNode& node : nodes) {
        if (group.Matches(FamilyHardwareId(node))) family.push_back(node);
    }
    return family;
}

OpenTrial JudgeFailure(const NodeFailure& failure) {
    CliExit exit = CliExit::Failed;
    // Only an open refused with EACCES or EPERM counts as a permission problem. ENOENT, ENODEV or
    // ENXIO from any call means no device, and anything else is Failed.
    if (failure.call == u"open" && (failure.code == EACCES || failure.code == EPERM)) {
        exit = CliExit::NoPermission;
    } else if (failure.code == ENOENT || failure.code == ENODEV || failure.code == ENXIO) {
        exit = CliExit::NoDevice;
    }
    std::u16string reason = FailureText(failure);
    // A vanished node after any call other than open is reported as pulled out; an open that finds
    // no node gets no such note.
    if (exit == CliExit::NoDevice && failure.call != u"open")
        reason += u" (the device was pulled out)";
    return {false, exit, reason};
}

// Tries the node by the same steps as DeviceSession::Open and calls ListOnly with an empty node
// before judging, but builds no controller and keeps nothing.
OpenTrial TryOpen(NodeBus& bus, const DeviceNode& node) {
    bus.ListOnly(node.node);
    const std::size_t before = bus.failures().size();
    HidChannel hid(bus);
    OpenTrial trial{static_cast<bool>(hid.OpenHidDevice(node.vendorId, node.productId))};
    bus.ListOnly({});
    if (trial.opened) return trial;
    if (bus.failures().size() > before) return JudgeFailure(bus.failures()[before]);
    return {false, CliExit::NoDevice,
            node.node + u" does not answer as " + IdText(node.vendorId, node.productId)};
}

int RunDeviceCommand(const CliRequest& request, CliPorts ports, const CliPlaces& places,
                     const CDeviceIdMgr& group, std::ostream& out, std::ostream& err) {
    const std::u16string name(CliCommandOf(request.command).name);
    // A list that cannot be read is answered as NoDevice, not as Failed.
    const auto nodes = ports.nodes.List();
    if (!nodes)
        return Refuse(request, name, CliExit::NoDevice, u"udev cannot list the hidraw nodes", out,
                      err);
    const Picked picked = PickNode(*nodes, group, request.device);
    if (!picked.node) return Refuse(request, name, picked.exit, picked.reason, out, err);
    return RunOnNode(request, ports, places, *picked.node, out, err);
}

// Watching starts before the first pass over the plugged devices. After that pass, each arrival
// waits kArrivalSettleMs and then applies to that node alone.
int RunWatch(const CliRequest& request, CliPorts ports, const CliPlaces& places,
             const CDeviceIdMgr& group, std::ostream& out, std::ostream& err,
             const StopRequested& stop) {
    NodeFailure failure;
    if (!ports.nodes.StartWatching(failure)) {
        return Refuse(request, u"watch", CliExit::Failed,
                      u"udev cannot tell plugs: " + failure.call + u": " + failure.reason, out,
                      err);
    }
    CliRequest apply = request;
    apply.command = CliCommandId::Apply;
    // wanted narrows the pass to one node, and --device narrows it further by node or serial. Each
    // node gets its own apply session, and a node's failure is answered by RunOnNode without
    // ending the watch.
    auto applyTo = [&](const std::u16string& wanted) {
        const auto nodes = ports.nodes.List();
        if (!nodes) return;
        for (const DeviceNode& node : FamilyNodes(*nodes, group)) {
            if (!wanted.empty() && node.node != wanted) continue;
            if (!request.device.empty() && node.node != request.device &&
                node.serial != request.device) {
                continue;
            }
            RunOnNode(apply, ports, places, node, out, err);
        }
    };
    applyTo({});
    if (!request.json) Say(out, u"watching for devices of the family (Ctrl+C ends)\n");
    out.flush();
    // NextChange is given kWatchWaitMs, and stop() is checked after each call, whether or not a
    // change came.
    while (!stop()) {
        const auto change = ports.nodes.NextChange(kWatchWaitMs);
        if (!change) continue;
        // A removal is only reported; any other change counts as an arrival.
        if (change->kind == NodeChange::Kind::Removed) {
            if (request.json) {
                out << JsonObject()
                           .Number("format", kJsonFormatVersion)
                           .Text("command", u"watch")
                           .Text("event", u"unplugged")
                           .Text("node", change->node)
                           .Done()
                    << "\n";
            } else {
                Say(out, change->node + u": unplugged\n");
            }
        } else {
            ports.clock.Sleep(kArrivalSettleMs);
            applyTo(change->node);
        }
        // Flushing after each event makes it visible at once to a program reading from a pipe.
        out.flush();
    }
    return Code(CliExit::Done);
}

}  // namespace tonedeck
