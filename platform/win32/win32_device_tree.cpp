#include "platform/win32/win32_device_tree.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// clang-format on

#include "platform/win32/function_lookup.h"
#include "platform/win32/win32_device_handles.h"

namespace tonedeck {

namespace {

// setupapi.dll is loaded when first needed, not imported: the elevated installer runs from a
// folder its user can write, and an imported DLL is looked for before the program's first line
// can restrict the search (Windows keeps this one among its KnownDLLs; not every system that
// runs the program does).
HMODULE SetupApi() {
    static const HMODULE module = LoadSystemLibrary(L"setupapi.dll");
    return module;
}

// The function of that name, or null when setupapi.dll does not load.
#define SETUPAPI(function) LookupFunction<decltype(&function)>(SetupApi(), #function)

HDEVINFO ToDevInfo(DeviceList list) { return ToSystemHandle(list); }

DWORD ToSystemProperty(DeviceProperty property) {
    switch (property) {
        case DeviceProperty::kLowerFilters:
            return SPDRP_LOWERFILTERS;
        case DeviceProperty::kHardwareId:
        default:
            return SPDRP_HARDWAREID;
    }
}

}  // namespace

DeviceList Win32DeviceTree::OpenPresentInterfaceList(const Guid& interfaceClass) {
    const auto getClassDevs = SETUPAPI(SetupDiGetClassDevsW);
    if (!getClassDevs) return {};
    const GUID systemGuid = ToSystemGuid(interfaceClass);
    return ToPortHandle<DeviceListTag>(
        getClassDevs(&systemGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
}

void Win32DeviceTree::CloseList(DeviceList list) {
    const auto destroy = SETUPAPI(SetupDiDestroyDeviceInfoList);
    if (list && destroy) destroy(ToDevInfo(list));
}

bool Win32DeviceTree::EnumDevice(DeviceList list, uint32_t index) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    return enumerate && enumerate(ToDevInfo(list), index, &device) != FALSE;
}

PropertyRead Win32DeviceTree::GetDeviceProperty(DeviceList list, uint32_t index,
                                                DeviceProperty property,
                                                std::span<uint8_t> buffer) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    const auto getProperty = SETUPAPI(SetupDiGetDeviceRegistryPropertyW);
    if (!enumerate || !getProperty) return {false, ERROR_MOD_NOT_FOUND, 0};
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!enumerate(ToDevInfo(list), index, &device)) {
        return {false, GetLastError(), 0};
    }
    DWORD required = 0;
    DWORD type = 0;
    const BOOL ok = getProperty(ToDevInfo(list), &device, ToSystemProperty(property), &type,
                                buffer.empty() ? nullptr : buffer.data(),
                                static_cast<DWORD>(buffer.size()), &required);
    return {ok != FALSE, ok ? 0 : GetLastError(), required, ok ? type : 0};
}

DeviceList Win32DeviceTree::OpenAllClassesList(const Guid& classGuid, bool presentOnly) {
    const auto getClassDevs = SETUPAPI(SetupDiGetClassDevsW);
    if (!getClassDevs) return {};
    const GUID systemGuid = ToSystemGuid(classGuid);
    const DWORD flags = DIGCF_ALLCLASSES | (presentOnly ? DIGCF_PRESENT : 0);
    return ToPortHandle<DeviceListTag>(getClassDevs(&systemGuid, nullptr, nullptr, flags));
}

bool Win32DeviceTree::RemoveDeviceProperty(DeviceList list, uint32_t index,
                                           DeviceProperty property) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    const auto setProperty = SETUPAPI(SetupDiSetDeviceRegistryPropertyW);
    if (!enumerate || !setProperty) return false;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!enumerate(ToDevInfo(list), index, &device)) return false;
    return setProperty(ToDevInfo(list), &device, ToSystemProperty(property), nullptr, 0) != FALSE;
}

bool Win32DeviceTree::ChangeDeviceState(DeviceList list, uint32_t index, DeviceStateChange change) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    const auto setParams = SETUPAPI(SetupDiSetClassInstallParamsW);
    const auto callInstaller = SETUPAPI(SetupDiCallClassInstaller);
    if (!enumerate || !setParams || !callInstaller) return false;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!enumerate(ToDevInfo(list), index, &device)) return false;
    SP_PROPCHANGE_PARAMS params{};
    params.ClassInstallHeader.cbSize = sizeof(SP_CLASSINSTALL_HEADER);
    params.ClassInstallHeader.InstallFunction = DIF_PROPERTYCHANGE;
    params.StateChange = static_cast<DWORD>(change);
    params.Scope = DICS_FLAG_CONFIGSPECIFIC;
    params.HwProfile = 0;
    if (!setParams(ToDevInfo(list), &device, &params.ClassInstallHeader, sizeof(params))) {
        return false;
    }
    return callInstaller(DIF_PROPERTYCHANGE, ToDevInfo(list), &device) != FALSE;
}

std::optional<bool> Win32DeviceTree::NeedsReboot(DeviceList list, uint32_t index) {
    const auto enumerate = SETUPAPI(SetupDiEnumDeviceInfo);
    const auto getParams = SETUPAPI(SetupDiGetDeviceInstallParamsW);
    if (!enumerate || !getParams) return std::nullopt;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!enumerate(ToDevInfo(list), index, &device)) return std::nullopt;
    SP_DEVINSTALL_PARAMS_W params{};
    params.cbSize = sizeof(params);
    if (!getParams(ToDevInfo(list), &device, &params)) return std::nullopt;
    return (params.Flags & DI_NEEDREBOOT) != 0;
}

}  // namespace tonedeck
