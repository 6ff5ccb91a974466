// Capture-device identity and the capture endpoint's controls.
//
// DirectSound lists capture devices by GUID and description only. The driver behind each one
// is named by DirectSound's device-description property set (CLSID_DirectSoundPrivate,
// DSPROPERTY_DIRECTSOUNDDEVICE_DESCRIPTION_W): its `Interface` member is the device-interface
// path of the kernel-streaming filter, "\\?\usb#vid_...&pid_...#...", which is what ties a
// capture device to one USB device. The property set is reached through dsound.dll's
// DllGetClassObject, the way the DirectSound documentation describes it.

#include "platform/win32/win32_audio_system.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <devicetopology.h>
#include <dsound.h>
#include <dsconf.h>
// clang-format on

#include "platform/win32/com_ref.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/wide.h"

namespace tonedeck {
namespace {

constexpr GUID kClsidMMDeviceEnumerator = {
    0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
constexpr GUID kIidMMDeviceEnumerator = {
    0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
constexpr GUID kIidAudioEndpointVolume = {
    0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};
constexpr GUID kIidDeviceTopology = {
    0x2A07407E, 0x6497, 0x4A18, {0x97, 0x87, 0x32, 0xF7, 0x9B, 0xD0, 0xD9, 0x8F}};
constexpr GUID kIidPart = {
    0xAE2DE0E4, 0x5BCA, 0x4F2D, {0xAA, 0x46, 0x5D, 0x13, 0xF8, 0xFD, 0xB3, 0xA9}};
constexpr GUID kIidAudioAutoGainControl = {
    0x85401FD4, 0x6DE4, 0x4B9D, {0x98, 0x69, 0x2D, 0x67, 0x53, 0xA8, 0x2F, 0x3C}};
constexpr PROPERTYKEY kFriendlyName = {
    {0xA45C254E, 0xDF1C, 0x4EFD, {0x80, 0x20, 0x67, 0xD1, 0x46, 0xA8, 0x50, 0xE0}}, 14};
// The capture endpoint's "Listen to this device" switch (VT_BOOL). The key is not in the SDK's
// headers: it is the one Windows' Sound settings keep the switch under, {...},0 beside it
// naming the playback endpoint (absent: the default one).
constexpr PROPERTYKEY kListenEnabled = {
    {0x24DBB0FC, 0x9311, 0x4B3D, {0x9C, 0xF0, 0x18, 0xFF, 0x15, 0x56, 0x39, 0xD4}}, 1};
constexpr GUID kClsidDirectSoundPrivate = {
    0x11AB3EC0, 0x25EC, 0x11D1, {0xA4, 0xD8, 0x00, 0xC0, 0x4F, 0xC2, 0x8A, 0xCA}};
constexpr GUID kPropSetDirectSoundDevice = {
    0x84624F82, 0x25EC, 0x11D1, {0xA4, 0xD8, 0x00, 0xC0, 0x4F, 0xC2, 0x8A, 0xCA}};
constexpr GUID kIidKsPropertySet = {
    0x31EFAC30, 0x515C, 0x11D0, {0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93}};
constexpr GUID kIidClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Passed as the event-context argument of every volume, mute and gain write below, so each write
// carries the same context value.
constexpr GUID kNoEventContext = {};

// IAudioAutoGainControl as Windows lays it out (GetEnabled, then SetEnabled); the toolchain's
// header declares other methods in those slots.
struct AutoGainControlInterface : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetEnabled(BOOL* enabled) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEnabled(BOOL enable, LPCGUID eventContext) = 0;
};

using CaptureEnumerate = HRESULT(WINAPI*)(LPDSENUMCALLBACKW, LPVOID);
using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, LPVOID*);

// The arguments of one enumeration callback, held until the property set exists. hasGuid is false
// for a callback whose GUID pointer was null; such an entry keeps a zeroed guid that is never
// queried.
struct EnumeratedDevice {
    bool hasGuid = false;
    GUID guid{};
    std::u16string description;
};

// DirectSoundCaptureEnumerateW calls this once per capture device, with the vector as context.
// Each call appends one entry in the order reported, and returning TRUE asks for the next device;
// the module-name argument is ignored.
BOOL CALLBACK CollectCaptureDevice(LPGUID guid, LPCWSTR description, LPCWSTR, LPVOID context) {
    auto* list = static_cast<std::vector<EnumeratedDevice>*>(context);
    EnumeratedDevice device;
    device.hasGuid = guid != nullptr;
    if (guid) device.guid = *guid;
    // A null description leaves the string empty rather than failing the entry.
    if (description) device.description = FromWide(description);
    list->push_back(device);
    return TRUE;
}

// Fills a description record keyed by the capture GUID and returns its interface path. A failed
// Get and a null Interface pointer both give an empty string, the same value an entry without a
// GUID keeps.
std::u16string InterfacePath(IKsPropertySet* properties, const GUID& device) {
    DSPROPERTY_DIRECTSOUNDDEVICE_DESCRIPTION_W_DATA data{};
    data.DeviceId = device;
    ULONG returned = 0;
    if (!HresultSucceeded(
            properties->Get(kPropSetDirectSoundDevice, DSPROPERTY_DIRECTSOUNDDEVICE_DESCRIPTION_W,
                            nullptr, 0, &data, sizeof data, &returned),
            "IKsPropertySet::Get", "DSPROPERTY_DIRECTSOUNDDEVICE_DESCRIPTION_W") ||
        !data.Interface) {
        return {};
    }
    return FromWide(data.Interface);
}

// Builds a new enumerator on every call. It is null when CoCreateInstance fails, and callers test
// the reference rather than the dropped HresultSucceeded result.
ComRef<IMMDeviceEnumerator> MakeEnumerator() {
    ComRef<IMMDeviceEnumerator> enumerator;
    HresultSucceeded(CoCreateInstance(kClsidMMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                      kIidMMDeviceEnumerator, enumerator.PutVoid()),
                     "CoCreateInstance", "MMDeviceEnumerator");
    return enumerator;
}

// Resolves an endpoint id to its device, null when no enumerator exists or GetDevice rejects the
// id. Each lookup makes its own enumerator, so AutoGainControl, which looks up two devices,
// creates two.
ComRef<IMMDevice> DeviceById(const std::wstring& id) {
    ComRef<IMMDevice> device;
    ComRef<IMMDeviceEnumerator> enumerator = MakeEnumerator();
    if (enumerator) {
        HresultSucceeded(enumerator->GetDevice(id.c_str(), device.Put()),
                         "IMMDeviceEnumerator::GetDevice", Quoted(FromWide(id)));
    }
    return device;
}

// Activates the endpoint's volume interface. The volume-step, level and mute methods each fetch it
// afresh through here and get null on any failure along the way.
ComRef<IAudioEndpointVolume> EndpointVolume(const std::u16string& endpoint) {
    ComRef<IAudioEndpointVolume> volume;
    ComRef<IMMDevice> device = DeviceById(ToWide(endpoint));
    if (device) {
        HresultSucceeded(
            device->Activate(kIidAudioEndpointVolume, CLSCTX_ALL, nullptr, volume.PutVoid()),
            "IMMDevice::Activate", Quoted(endpoint) + ", IAudioEndpointVolume");
    }
    return volume;
}

// The first subunit of the device behind the endpoint's connector 0 that has an automatic gain
// control.
ComRef<AutoGainControlInterface> AutoGainControl(const std::u16string& endpoint) {
    // Stays null through every early return, which callers read as no gain control.
    ComRef<AutoGainControlInterface> control;
    ComRef<IMMDevice> device = DeviceById(ToWide(endpoint));
    ComRef<IDeviceTopology> topology;
    if (!device ||
        !HresultSucceeded(
            device->Activate(kIidDeviceTopology, CLSCTX_ALL, nullptr, topology.PutVoid()),
            "IMMDevice::Activate", Quoted(endpoint) + ", IDeviceTopology")) {
        return control;
    }
    ComRef<IConnector> connector;
    if (!HresultSucceeded(topology->GetConnector(0, connector.Put()),
                          "IDeviceTopology::GetConnector", Quoted(endpoint) + ", 0")) {
        return control;
    }
    // The callee allocates the connected id in COM task memory. It is copied into adapterId and
    // freed before the next call that can return early, so no path leaks it.
    LPWSTR connectedId = nullptr;
    if (!HresultSucceeded(connector->GetDeviceIdConnectedTo(&connectedId),
                          "IConnector::GetDeviceIdConnectedTo", Quoted(endpoint)) ||
        !connectedId) {
        return control;
    }
    const std::wstring adapterId = connectedId;
    CoTaskMemFree(connectedId);

    // That id names the device on the far side of connector 0; the subunits searched are in its
    // topology, not the endpoint's.
    ComRef<IMMDevice> adapter = DeviceById(adapterId);
    ComRef<IDeviceTopology> adapterTopology;
    if (!adapter ||
        !HresultSucceeded(
            adapter->Activate(kIidDeviceTopology, CLSCTX_ALL, nullptr, adapterTopology.PutVoid()),
            "IMMDevice::Activate", Quoted(FromWide(adapterId)) + ", IDeviceTopology")) {
        return control;
    }
    UINT count = 0;
    if (!HresultSucceeded(adapterTopology->GetSubunitCount(&count),
                          "IDeviceTopology::GetSubunitCount", Quoted(FromWide(adapterId)))) {
        return control;
    }
    // Tries subunits in index order and stops at the first that activates. With three subunits of
    // which only index 2 carries the control, indices 0 and 1 fall through and index 2 is
    // returned; a subunit whose lookup fails is skipped, not fatal.
    for (UINT i = 0; i < count; ++i) {
        ComRef<ISubUnit> subunit;
        ComRef<IPart> part;
        if (!HresultSucceeded(adapterTopology->GetSubunit(i, subunit.Put()),
                              "IDeviceTopology::GetSubunit",
                              Quoted(FromWide(adapterId)) + ", " + std::to_string(i)) ||
            !HresultSucceeded(subunit->QueryInterface(kIidPart, part.PutVoid()),
                              "ISubUnit::QueryInterface", "IPart")) {
            continue;
        }
        // A subunit that is not a gain control answers E_NOINTERFACE: the search goes on.
        if (SUCCEEDED(part->Activate(CLSCTX_ALL, kIidAudioAutoGainControl, control.PutVoid()))) {
            return control;
        }
    }
    // Dropping whatever a failed Activate may have written leaves the caller a null reference when
    // no subunit answered.
    control.Reset();
    return control;
}

}  // namespace

// dsound.dll is loaded for this call only. The answer is nullopt only when the library, its
// enumeration export or the enumeration fails. A missing DllGetClassObject, class factory or
// property set still yields the full list, with every interface path empty.
std::optional<std::vector<CaptureDeviceEntry>> Win32AudioSystem::CaptureDevices() {
    ComScope com;
    HMODULE dsound = LoadSystemLibrary(L"dsound.dll");
    if (!dsound) return std::nullopt;
    auto enumerate = LookupFunction<CaptureEnumerate>(dsound, "DirectSoundCaptureEnumerateW");
    auto getClassObject = LookupFunction<GetClassObject>(dsound, "DllGetClassObject");
    std::vector<EnumeratedDevice> found;
    if (!enumerate || !HresultSucceeded(enumerate(CollectCaptureDevice, &found),
                                        "DirectSoundCaptureEnumerateW", "")) {
        // This early exit must unload the library loaded above.
        FreeLibrary(dsound);
        return std::nullopt;
    }
    ComRef<IKsPropertySet> properties;
    ComRef<IClassFactory> factory;
    if (getClassObject && HresultSucceeded(getClassObject(kClsidDirectSoundPrivate,
                                                          kIidClassFactory, factory.PutVoid()),
                                           "DllGetClassObject", "DirectSoundPrivate")) {
        HresultSucceeded(factory->CreateInstance(nullptr, kIidKsPropertySet, properties.PutVoid()),
                         "IClassFactory::CreateInstance", "IKsPropertySet");
    }
    std::vector<CaptureDeviceEntry> devices;
    for (const EnumeratedDevice& device : found) {
        // The path starts empty and is filled only for an entry with a GUID while the property set
        // exists.
        CaptureDeviceEntry entry{device.hasGuid, device.description, {}};
        if (device.hasGuid && properties)
            entry.interfacePath = InterfacePath(properties.Get(), device.guid);
        devices.push_back(std::move(entry));
    }
    // Both interfaces are released before FreeLibrary because their code comes from dsound.dll;
    // releasing them after the unload would call into a module no longer mapped.
    properties.Reset();
    factory.Reset();
    FreeLibrary(dsound);
    return devices;
}

// Lists active capture endpoints by id with their friendly names. Any failure reading the
// collection, an item or its id turns the whole answer into nullopt. A store or name that cannot
// be read only leaves that entry's name as nullopt.
std::optional<std::vector<CaptureEndpointEntry>> Win32AudioSystem::ActiveCaptureEndpoints() {
    ComScope com;
    ComRef<IMMDeviceEnumerator> enumerator = MakeEnumerator();
    ComRef<IMMDeviceCollection> collection;
    UINT count = 0;
    if (!enumerator ||
        !HresultSucceeded(
            enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, collection.Put()),
            "IMMDeviceEnumerator::EnumAudioEndpoints", "eCapture, DEVICE_STATE_ACTIVE") ||
        !HresultSucceeded(collection->GetCount(&count), "IMMDeviceCollection::GetCount", "")) {
        return std::nullopt;
    }
    std::vector<CaptureEndpointEntry> list;
    for (UINT i = 0; i < count; ++i) {
        ComRef<IMMDevice> device;
        LPWSTR id = nullptr;
        if (!HresultSucceeded(collection->Item(i, device.Put()), "IMMDeviceCollection::Item",
                              std::to_string(i)) ||
            !HresultSucceeded(device->GetId(&id), "IMMDevice::GetId", std::to_string(i))) {
            return std::nullopt;
        }
        CaptureEndpointEntry entry{FromWide(id), std::nullopt};
        // Freed right after the copy; the id came from COM task memory.
        CoTaskMemFree(id);
        ComRef<IPropertyStore> store;
        if (HresultSucceeded(device->OpenPropertyStore(STGM_READ, store.Put()),
                             "IMMDevice::OpenPropertyStore", Quoted(entry.id) + ", STGM_READ")) {
            PROPVARIANT value;
            // Initialising first makes the PropVariantClear below valid whether or not GetValue
            // filled the value. The clear frees the string a successful read allocated.
            PropVariantInit(&value);
            if (HresultSucceeded(store->GetValue(kFriendlyName, &value), "IPropertyStore::GetValue",
                                 Quoted(entry.id) + ", PKEY_Device_FriendlyName") &&
                value.vt == VT_LPWSTR && value.pwszVal) {
                entry.friendlyName = FromWide(value.pwszVal);
            }
            PropVariantClear(&value);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// step is the current step and count the number of steps, which run from 0 to count minus 1. For
// example, count 51 with step 25 is the middle step of 0..50.
std::optional<VolumeStepInfo> Win32AudioSystem::GetVolumeStep(const std::u16string& endpoint) {
    ComScope com;
    ComRef<IAudioEndpointVolume> volume = EndpointVolume(endpoint);
    UINT step = 0, count = 0;
    if (!volume || !HresultSucceeded(volume->GetVolumeStepInfo(&step, &count),
                                     "IAudioEndpointVolume::GetVolumeStepInfo", Quoted(endpoint))) {
        return std::nullopt;
    }
    return VolumeStepInfo{step, count};
}

// level is the normalized 0.0 to 1.0 scalar Core Audio takes. A value outside that range makes the
// call fail and the method return false, as does an endpoint that cannot be opened.
bool Win32AudioSystem::SetVolumeLevelScalar(const std::u16string& endpoint, float level) {
    ComScope com;
    ComRef<IAudioEndpointVolume> volume = EndpointVolume(endpoint);
    return volume && HresultSucceeded(volume->SetMasterVolumeLevelScalar(level, &kNoEventContext),
                                      "IAudioEndpointVolume::SetMasterVolumeLevelScalar",
                                      Quoted(endpoint) + ", " + std::to_string(level));
}

// nullopt tells an unreadable mute state apart from an unmuted one.
std::optional<bool> Win32AudioSystem::GetMute(const std::u16string& endpoint) {
    ComScope com;
    ComRef<IAudioEndpointVolume> volume = EndpointVolume(endpoint);
    BOOL mute = FALSE;
    if (!volume || !HresultSucceeded(volume->GetMute(&mute), "IAudioEndpointVolume::GetMute",
                                     Quoted(endpoint))) {
        return std::nullopt;
    }
    return mute != FALSE;
}

// False both when the endpoint or its volume interface cannot be had and when SetMute itself
// fails.
bool Win32AudioSystem::SetMute(const std::u16string& endpoint, bool mute) {
    ComScope com;
    ComRef<IAudioEndpointVolume> volume = EndpointVolume(endpoint);
    return volume && HresultSucceeded(volume->SetMute(mute ? TRUE : FALSE, &kNoEventContext),
                                      "IAudioEndpointVolume::SetMute",
                                      Quoted(endpoint) + (mute ? ", TRUE" : ", FALSE"));
}

// nullopt also covers an endpoint whose adapter has no subunit with the control.
std::optional<bool> Win32AudioSystem::GetAutoGainControl(const std::u16string& endpoint) {
    ComScope com;
    ComRef<AutoGainControlInterface> control = AutoGainControl(endpoint);
    BOOL enabled = FALSE;
    if (!control || !HresultSucceeded(control->GetEnabled(&enabled),
                                      "IAudioAutoGainControl::GetEnabled", Quoted(endpoint))) {
        return std::nullopt;
    }
    return enabled != FALSE;
}

// Returns false both when no subunit carries the control and when SetEnabled fails.
bool Win32AudioSystem::SetAutoGainControl(const std::u16string& endpoint, bool enabled) {
    ComScope com;
    ComRef<AutoGainControlInterface> control = AutoGainControl(endpoint);
    return control &&
           HresultSucceeded(control->SetEnabled(enabled ? TRUE : FALSE, &kNoEventContext),
                            "IAudioAutoGainControl::SetEnabled",
                            Quoted(endpoint) + (enabled ? ", TRUE" : ", FALSE"));
}

// Reads the listen switch from a read-only store. nullopt comes from a failed open or read, or
// from a value that is neither empty nor VT_BOOL.
std::optional<bool> Win32AudioSystem::GetListen(const std::u16string& endpoint) {
    ComScope com;
    ComRef<IMMDevice> device = DeviceById(ToWide(endpoint));
    ComRef<IPropertyStore> store;
    if (!device ||
        !HresultSucceeded(device->OpenPropertyStore(STGM_READ, store.Put()),
                          "IMMDevice::OpenPropertyStore", Quoted(endpoint) + ", STGM_READ")) {
        return std::nullopt;
    }
    PROPVARIANT value;
    PropVariantInit(&value);
    std::optional<bool> listen;
    if (HresultSucceeded(store->GetValue(kListenEnabled, &value), "IPropertyStore::GetValue",
                         Quoted(endpoint) + ", listen switch")) {
        // Never written: the switch is off.
        if (value.vt == VT_EMPTY) listen = false;
        if (value.vt == VT_BOOL) listen = value.boolVal != VARIANT_FALSE;
    }
    PropVariantClear(&value);
    return listen;
}

// kAccessDenied answers only an E_ACCESSDENIED from opening or writing the store. Every other
// failure is kFailed, and kDone needs both SetValue and Commit to succeed.
ListenWrite Win32AudioSystem::SetListen(const std::u16string& endpoint, bool on) {
    ComScope com;
    ComRef<IMMDevice> device = DeviceById(ToWide(endpoint));
    if (!device) return ListenWrite::kFailed;
    ComRef<IPropertyStore> store;
    // Read-write access is an administrator's only.
    // Denied is the answer for a standard user, who is then offered the elevated way.
    const HRESULT opened = device->OpenPropertyStore(STGM_READWRITE, store.Put());
    // Tested before HresultSucceeded so the expected denial returns its own answer instead of
    // taking the failure path.
    if (opened == E_ACCESSDENIED) return ListenWrite::kAccessDenied;
    if (!HresultSucceeded(opened, "IMMDevice::OpenPropertyStore",
                          Quoted(endpoint) + ", STGM_READWRITE") ||
        !store) {
        return ListenWrite::kFailed;
    }
    PROPVARIANT value;
    PropVariantInit(&value);
    // Written as VT_BOOL with VARIANT_TRUE or VARIANT_FALSE, the form GetListen reads back.
    value.vt = VT_BOOL;
    value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    const HRESULT written = store->SetValue(kListenEnabled, value);
    if (written == E_ACCESSDENIED) return ListenWrite::kAccessDenied;
    // Commit is what persists the store's change, and the short-circuit runs it only after
    // SetValue succeeded.
    if (!HresultSucceeded(written, "IPropertyStore::SetValue",
                          Quoted(endpoint) + ", listen switch, " + (on ? "on" : "off")) ||
        !HresultSucceeded(store->Commit(), "IPropertyStore::Commit", Quoted(endpoint))) {
        return ListenWrite::kFailed;
    }
    return ListenWrite::kDone;
}

}  // namespace tonedeck
