/*
 * Implements the ServiceManager port on the service control manager. The manager handle from
 * OpenManager is used to open services, and each handle, manager or service, is later passed to
 * Close. Handles cross the port as ServiceHandle values holding the SC_HANDLE's pointer value, and
 * a failed open yields the value 0. State queries and control, start and delete requests record
 * any failure together with the handle in hex.
 */
#include "platform/win32/win32_service_manager.h"

#include <windows.h>

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

// The port's method, not the header's macro of the same name.
#undef OpenService

namespace tonedeck {

namespace {

// ToSystem and ToPort convert in both directions through uintptr_t, so a handle survives the round
// trip unchanged.
SC_HANDLE ToSystem(ServiceHandle handle) {
    return reinterpret_cast<SC_HANDLE>(static_cast<uintptr_t>(handle.value()));
}

ServiceHandle ToPort(SC_HANDLE handle) {
    return ServiceHandle(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)));
}

}  // namespace

ServiceHandle Win32ServiceManager::OpenManager(uint32_t access) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, access);
    // RecordIfFailed hands the handle back, so a null handle on failure becomes ServiceHandle(0).
    return ToPort(RecordIfFailed(manager, !manager, "OpenSCManagerW", "access " + Hex(access)));
}

ServiceHandle Win32ServiceManager::OpenService(ServiceHandle manager, const std::u16string& name,
                                               uint32_t access) {
    // The wide function is named explicitly because the OpenService macro has been undefined.
    SC_HANDLE service = ::OpenServiceW(ToSystem(manager), ToWide(name).c_str(), access);
    return ToPort(
        RecordIfFailed(service, !service, "OpenServiceW",
                       Hex(manager.value()) + ", " + Quoted(name) + ", access " + Hex(access)));
}

void Win32ServiceManager::Close(ServiceHandle handle) {
    if (handle) CloseServiceHandle(ToSystem(handle));
}

// Only the current state is returned; the rest of the status is dropped.
std::optional<uint32_t> Win32ServiceManager::QueryState(ServiceHandle service) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(ToSystem(service), &status)) {
        RecordFailedCall("QueryServiceStatus", Hex(service.value()), GetLastError());
        return std::nullopt;
    }
    return status.dwCurrentState;
}

// The control code is passed through unchanged, and the status the service reports back is
// discarded.
bool Win32ServiceManager::Control(ServiceHandle service, uint32_t control) {
    SERVICE_STATUS status{};
    const bool done = ControlService(ToSystem(service), control, &status) != FALSE;
    return RecordIfFailed(done, !done, "ControlService",
                          Hex(service.value()) + ", control " + std::to_string(control));
}

bool Win32ServiceManager::Start(ServiceHandle service) {
    const bool started = StartServiceW(ToSystem(service), 0, nullptr) != FALSE;
    return RecordIfFailed(started, !started, "StartServiceW", Hex(service.value()));
}

bool Win32ServiceManager::Delete(ServiceHandle service) {
    const bool deleted = DeleteService(ToSystem(service)) != FALSE;
    return RecordIfFailed(deleted, !deleted, "DeleteService", Hex(service.value()));
}

}  // namespace tonedeck
