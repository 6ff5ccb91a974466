/*
 * Opens the service manager, then the named service, and passes the handle to Request. Request
 * reads the state first, so stopping a stopped service or starting a running one succeeds without
 * sending anything. A stop or start is then followed by WaitForServiceState, bounded by
 * kServicePolls and kServicePollMs (30 and 300).
 */
#include "setup/service_control.h"

#include "common/service_wait.h"

namespace tonedeck {

namespace {

bool WaitForState(ServiceManager& services, Clock& clock, ServiceHandle service, uint32_t wanted) {
    return WaitForServiceState(services, clock, service, wanted, kServicePolls, kServicePollMs);
}

ServiceControlResult Request(ServiceManager& services, Clock& clock, ServiceHandle service,
                             uint32_t control) {
    const auto state = services.QueryState(service);
    // A failed state query ends with kServiceStatusUnreadable before any control is sent.
    if (!state) return kServiceStatusUnreadable;
    if (control == kServiceStopRequest) {
        if (*state == kServiceStopped) return kServiceDone;
        if (!services.Control(service, kServiceControlStop)) return kServiceStopRefused;
        return WaitForState(services, clock, service, kServiceStopped) ? kServiceDone
                                                                       : kServiceNotStopped;
    }
    if (control == kServiceStartRequest) {
        if (*state == kServiceRunning) return kServiceDone;
        if (!services.Start(service)) return kServiceStartRefused;
        return WaitForState(services, clock, service, kServiceRunning) ? kServiceDone
                                                                       : kServiceNotRunning;
    }
    // Any other code is sent once, and neither the answer nor the new state is checked, so this
    // path always gives kServiceDone.
    services.Control(service, control);
    return kServiceDone;
}

}  // namespace

ServiceControlResult ControlDeviceService(ServiceManager& services, Clock& clock,
                                          const std::u16string& name, uint32_t control) {
    const OwnedServiceHandle manager(services, services.OpenManager(kScManagerAllAccess));
    // Each failure to open has its own result code, so the caller can tell which handle was
    // missing.
    if (!manager) return kServiceManagerNotOpened;
    const OwnedServiceHandle service(services,
                                     services.OpenService(manager, name, kServiceAllAccess));
    if (!service) return kServiceNotOpened;
    return Request(services, clock, service, control);
}

}  // namespace tonedeck
