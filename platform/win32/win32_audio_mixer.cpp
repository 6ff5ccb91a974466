// The WinMM mixer half of Win32AudioSystem.

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include "platform/win32/failed_calls.h"
#include "platform/win32/mm_failed_calls.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_audio_system.h"

namespace tonedeck {
namespace {

// MixerHandle keeps the HMIXER as an integer; this turns it back into the object handle that the
// mixer functions take together with MIXER_OBJECTF_HMIXER.
HMIXEROBJ MixerObject(MixerHandle mixer) {
    return reinterpret_cast<HMIXEROBJ>(static_cast<uintptr_t>(mixer.value()));
}

// Copies the line and destination ids, the component type, the number of source connections and
// the device name, which goes from wide text to the program's UTF-16 form.
MixerLineInfo LineInfo(const MIXERLINEW& line) {
    return MixerLineInfo{line.dwLineID, line.dwDestination, line.dwComponentType, line.cConnections,
                         FromWide(line.Target.szPname)};
}

// One channel, one 4-byte detail.
bool ControlDetails(MixerHandle mixer, uint32_t controlId, DWORD& value, bool write) {
    // Single-channel access with cMultipleItems 0, so paDetails points at the caller's one DWORD;
    // a read leaves its result there.
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    details.cChannels = 1;
    details.cMultipleItems = 0;
    details.cbDetails = sizeof(DWORD);
    details.paDetails = &value;
    // Example: mixer 0x1A4, control 7, writing 3000 records "0x1A4, control 7, value 3000"; a read
    // leaves the value out.
    const std::string arguments = Hex(mixer.value()) + ", control " + std::to_string(controlId) +
                                  (write ? ", value " + std::to_string(value) : "");
    if (write) {
        return MmSucceeded(
            mixerSetControlDetails(MixerObject(mixer), &details,
                                   MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE),
            "mixerSetControlDetails", arguments);
    }
    return MmSucceeded(
        mixerGetControlDetailsW(MixerObject(mixer), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE),
        "mixerGetControlDetailsW", arguments);
}

}  // namespace

// Valid indexes for OpenMixer run from 0 to one below this count.
uint32_t Win32AudioSystem::MixerDeviceCount() { return mixerGetNumDevs(); }

MixerHandle Win32AudioSystem::OpenMixer(uint32_t index) {
    HMIXER mixer = nullptr;
    // A success that still leaves the handle null counts as a failure and gives an empty
    // MixerHandle.
    if (!MmSucceeded(mixerOpen(&mixer, index, 0, 0, MIXER_OBJECTF_MIXER), "mixerOpen",
                     "index " + std::to_string(index)) ||
        !mixer) {
        return {};
    }
    return MixerHandle(reinterpret_cast<uintptr_t>(mixer));
}

void Win32AudioSystem::CloseMixer(MixerHandle mixer) {
    // An empty handle is ignored, so passing what a failed OpenMixer returned does nothing.
    if (mixer) mixerClose(reinterpret_cast<HMIXER>(static_cast<uintptr_t>(mixer.value())));
}

std::optional<MixerLineInfo> Win32AudioSystem::DestinationLineOfType(MixerHandle mixer,
                                                                     uint32_t componentType) {
    MIXERLINEW line{};
    line.cbStruct = sizeof line;
    // With MIXER_GETLINEINFOF_COMPONENTTYPE the destination line is found by its component type
    // alone; the other fields are filled in on return.
    line.dwComponentType = componentType;
    // A mixer without a line of that type is the answer, not a failure.
    const MMRESULT result = mixerGetLineInfoW(
        MixerObject(mixer), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
    if (result == MIXERR_INVALLINE) return std::nullopt;
    if (!MmSucceeded(result, "mixerGetLineInfoW",
                     Hex(mixer.value()) + ", component type " + Hex(componentType))) {
        return std::nullopt;
    }
    return LineInfo(line);
}

std::optional<MixerLineInfo> Win32AudioSystem::SourceLine(MixerHandle mixer, uint32_t destination,
                                                          uint32_t source) {
    MIXERLINEW line{};
    line.cbStruct = sizeof line;
    // These are indexes, not line ids: source must stay below the connection count that LineInfo
    // reported for the destination.
    line.dwDestination = destination;
    line.dwSource = source;
    if (!MmSucceeded(mixerGetLineInfoW(MixerObject(mixer), &line,
                                       MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE),
                     "mixerGetLineInfoW",
                     Hex(mixer.value()) + ", destination " + std::to_string(destination) +
                         ", source " + std::to_string(source))) {
        return std::nullopt;
    }
    return LineInfo(line);
}

std::optional<MixerControlInfo> Win32AudioSystem::ControlOfType(MixerHandle mixer, uint32_t lineId,
                                                                uint32_t controlType) {
    MIXERCONTROLW control{};
    control.cbStruct = sizeof control;
    MIXERLINECONTROLSW controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = lineId;
    controls.dwControlType = controlType;
    // With ONEBYTYPE only the first control of this type on the line comes back, written into
    // control.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    // A line without a control of that type is the answer, not a failure.
    const MMRESULT result = mixerGetLineControlsW(
        MixerObject(mixer), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
    if (result == MIXERR_INVALCONTROL) return std::nullopt;
    if (!MmSucceeded(
            result, "mixerGetLineControlsW",
            Hex(mixer.value()) + ", line " + Hex(lineId) + ", control type " + Hex(controlType))) {
        return std::nullopt;
    }
    // The bounds are the control's minimum and maximum, the range its values come in.
    return MixerControlInfo{control.dwControlID, control.Bounds.dwMinimum,
                            control.Bounds.dwMaximum};
}

std::optional<uint32_t> Win32AudioSystem::GetControlValue(MixerHandle mixer, uint32_t controlId) {
    DWORD value = 0;
    // A failed read is recorded and gives nullopt, never a zero that could pass for a real value.
    if (!ControlDetails(mixer, controlId, value, false)) return std::nullopt;
    return value;
}

bool Win32AudioSystem::SetControlValue(MixerHandle mixer, uint32_t controlId, uint32_t value) {
    // Copied into a DWORD because ControlDetails takes the value by reference for both directions.
    DWORD detail = value;
    return ControlDetails(mixer, controlId, detail, true);
}

}  // namespace tonedeck
