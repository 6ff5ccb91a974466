/*
 * Wraps SetupAPI device information lists behind the DeviceTree port, carrying each HDEVINFO as a
 * DeviceList handle. setupapi.dll is loaded on first use, and each call looks up the functions it
 * needs, answering with failure when one is missing. Callers open a list, address devices by list
 * plus zero-based index, and close the list with CloseList. Every per-device call re-enumerates
 * the index to get its SP_DEVINFO_DATA, so no device data is held between calls. Unexpected
 * failures go to RecordFailedCall with their arguments spelled out.
 */
#include "platform/win32/win32_device_tree.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// clang-format on

#include "common/text.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/win32_device_handles.h"

namespace tonedeck {

namespace {

// setupapi.dll is loaded when first needed, not imported: the elevated installer runs from a
// folder its user can write, and an imported DLL is looked for before the program's first line
// can restrict the search (Windows keeps this one among its KnownDLLs; not every system that
// runs the program does).
HMODULE SetupApi() {
    // Loaded once, on the first call from any thread, and never freed here. A failed load stays
    // null, so every later lookup also yields null.
    static const HMODULE module = LoadSystemLibrary(L"setupapi.dll");
    return module;
}

// The function of that name, or null when setupapi.dll does not load.
#define SETUPAPI(function) LookupFunction<decltype(&function)>(SetupApi(), #function)

HDEVINFO ToDevInfo(DeviceList list) { return ToSystemHandle(list); }

// kHardwareId and any value not listed map to SPDRP_HARDWAREID; PropertyName follows the same
// default.
DWORD ToSystemProperty(DeviceProperty property) {
    switch (property) {
        case DeviceProperty::kLowerFilters:
            return SPDRP_LOWERFILTERS;
        case DeviceProperty::kHardwareId:
        default:
            return SPDRP_HARDWAREID;
    }
}

const char* PropertyName(DeviceProperty property) {
    return property == DeviceProperty::kLowerFilters ? "SPDRP_LOWERFILTERS" : "SPDRP_HARDWAREID";
}

// Argument text for failure records: the list handle's bits in hex and the index.
std::string ListAndIndex(DeviceList list, uint32_t index) {
    return Hex(list.value()) + ", index " + std::to_string(index);
}

// An invalid handle from SetupDiGetClassDevsW is recorded and turned into an empty DeviceList. A
// missing function gives the same empty handle with no record.
DeviceList OpenList(const Guid& guid, DWORD flags, const std::string& flagNames) {
    const auto getClassDevs = SETUPAPI(SetupDiGetClassDevsW);
    if (!getClassDevs) return {};
    const GUID systemGuid = ToSystemGuid(guid);
    HDEVINFO list = getClassDevs(&systemGuid, nullptr, nullptr, flags);
    if (!IsValidHandle(list)) {
        RecordFailedCall("SetupDiGetClassDevsW", U16ToUtf8(FormatGuid(guid)) + ", " + flagNames,
                         GetLastError());
    }
    return ToPortHandle<DeviceListTag>(list);
}

// The device at the index; past the end is how a listing ends, not a failure.
bool Enumerate(DeviceList list, uint32_t index, SP_DEVINFO_DATA& device) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    // cbSize must be set before SetupDiEnumDeviceInfo will fill the record; it is reset on each
    // call, including the missing-function path.
    device = {};
    device.cbSize = sizeof(device);
    if (!enumerate) return false;
    if (enumerate(ToDevInfo(list), index, &device)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_ITEMS) {
        RecordFailedCall("SetupDiEnumDeviceInfo", ListAndIndex(list, index), error);
    }
    // Puts the error back after the recording so callers such as GetDeviceProperty still read it
    // from GetLastError. ERROR_NO_MORE_ITEMS is how EnumDevice's callers find the end.
    SetLastError(error);
    return false;
}

}  // namespace

DeviceList Win32DeviceTree::OpenPresentInterfaceList(const Guid& interfaceClass) {
    return OpenList(interfaceClass, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE,
                    "DIGCF_PRESENT | DIGCF_DEVICEINTERFACE");
}

void Win32DeviceTree::CloseList(DeviceList list) {
    const auto destroy = SETUPAPI(SetupDiDestroyDeviceInfoList);
    if (list && destroy) destroy(ToDevInfo(list));
}

bool Win32DeviceTree::EnumDevice(DeviceList list, uint32_t index) {
    SP_DEVINFO_DATA device;
    return Enumerate(list, index, device);
}

PropertyRead Win32DeviceTree::GetDeviceProperty(DeviceList list, uint32_t index,
                                                DeviceProperty property,
                                                std::span<uint8_t> buffer) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    const auto getProperty = SETUPAPI(SetupDiGetDeviceRegistryPropertyW);
    // Either export missing is reported as ERROR_MOD_NOT_FOUND, with no record.
    if (!enumerate || !getProperty) return {false, ERROR_MOD_NOT_FOUND, 0};
    SP_DEVINFO_DATA device;
    if (!Enumerate(list, index, device)) return {false, GetLastError(), 0};
    DWORD required = 0;
    DWORD type = 0;
    // An empty buffer passes null and size 0, so the call fails with ERROR_INSUFFICIENT_BUFFER and
    // required holds the size. For example, 40 bytes reported here calls for a second call with a
    // 40-byte buffer.
    const BOOL ok = getProperty(ToDevInfo(list), &device, ToSystemProperty(property), &type,
                                buffer.empty() ? nullptr : buffer.data(),
                                static_cast<DWORD>(buffer.size()), &required);
    const DWORD error = ok ? 0 : GetLastError();
    // An absent property and the size query are answers the caller reads from the error.
    if (!ok && error != ERROR_INVALID_DATA && error != ERROR_INSUFFICIENT_BUFFER) {
        RecordFailedCall("SetupDiGetDeviceRegistryPropertyW",
                         ListAndIndex(list, index) + ", " + PropertyName(property) + ", " +
                             std::to_string(buffer.size()) + " bytes",
                         error);
    }
    // The type is reported only on success; required is passed through either way.
    return {ok != FALSE, error, required, ok ? type : 0};
}

DeviceList Win32DeviceTree::OpenAllClassesList(const Guid& classGuid, bool presentOnly) {
    return OpenList(classGuid, DIGCF_ALLCLASSES | (presentOnly ? DIGCF_PRESENT : 0),
                    presentOnly ? "DIGCF_ALLCLASSES | DIGCF_PRESENT" : "DIGCF_ALLCLASSES");
}

bool Win32DeviceTree::RemoveDeviceProperty(DeviceList list, uint32_t index,
                                           DeviceProperty property) {
    const auto setProperty = SETUPAPI(SetupDiSetDeviceRegistryPropertyW);
    SP_DEVINFO_DATA device;
    if (!setProperty || !Enumerate(list, index, device)) return false;
    // No buffer and size 0 asks SetupAPI to delete the property's value rather than write one.
    const bool removed =
        setProperty(ToDevInfo(list), &device, ToSystemProperty(property), nullptr, 0) != FALSE;
    return RecordIfFailed(removed, !removed, "SetupDiSetDeviceRegistryPropertyW",
                          ListAndIndex(list, index) + ", " + PropertyName(property) + ", none");
}

bool Win32DeviceTree::ChangeDeviceState(DeviceList list, uint32_t index, DeviceStateChange change) {
    const auto setParams = SETUPAPI(SetupDiSetClassInstallParamsW);
    const auto callInstaller = SETUPAPI(SetupDiCallClassInstaller);
    SP_DEVINFO_DATA device;
    if (!setParams || !callInstaller || !Enumerate(list, index, device)) return false;
    // The property-change parameters must be attached to the device before the class installer is
    // called, since it reads them. Scope config-specific with HwProfile 0 targets the current
    // hardware profile.
    SP_PROPCHANGE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = static_cast<DWORD>(change);
    params.Scope = DICS_FLAG_CONFIGSPECIFIC;
    params.HwProfile = 0;
    const std::string arguments = ListAndIndex(list, index) + ", DIF_PROPERTYCHANGE, state " +
                                  std::to_string(params.StateChange);
    if (!setParams(ToDevInfo(list), &device, &params.ClassInstallHeader, sizeof(params))) {
        RecordFailedCall("SetupDiSetClassInstallParamsW", arguments, GetLastError());
        return false;
    }
    const bool called = callInstaller(DIF_PROPERTYCHANGE, ToDevInfo(list), &device) != FALSE;
    return RecordIfFailed(called, !called, "SetupDiCallClassInstaller", arguments);
}

// Reports the device's DI_NEEDREBOOT install flag; nullopt when the export, the index or the
// params read fails.
std::optional<bool> Win32DeviceTree::NeedsReboot(DeviceList list, uint32_t index) {
    const auto getParams = SETUPAPI(SetupDiGetDeviceInstallParamsW);
    SP_DEVINFO_DATA device;
    if (!getParams || !Enumerate(list, index, device)) return std::nullopt;
    SP_DEVINSTALL_PARAMS_W params{};
    params.cbSize = sizeof(params);
    if (!getParams(ToDevInfo(list), &device, &params)) {
        RecordFailedCall("SetupDiGetDeviceInstallParamsW", ListAndIndex(list, index),
                         GetLastError());
        return std::nullopt;
    }
    return (params.Flags & DI_NEEDREBOOT) != 0;
}

}  // namespace tonedeck
