#include "platform/win32/accessible_window.h"

#include "platform/win32/function_lookup.h"

// clang-format off
#include <oleacc.h>
// clang-format on

#include <utility>

#include "accessibility/accessible_changes.h"
#include "platform/win32/accessible_client.h"
#include "platform/win32/failed_calls.h"

namespace tonedeck {

namespace {

DWORD WinEventOf(AccessibleChange change) {
    switch (change) {
        case AccessibleChange::Reorder:
            return EVENT_OBJECT_REORDER;
        case AccessibleChange::NameChange:
            return EVENT_OBJECT_NAMECHANGE;
        case AccessibleChange::StateChange:
            return EVENT_OBJECT_STATECHANGE;
        case AccessibleChange::ValueChange:
            return EVENT_OBJECT_VALUECHANGE;
        case AccessibleChange::Focus:
            return EVENT_OBJECT_FOCUS;
    }
    return EVENT_OBJECT_REORDER;
}

}  // namespace

AccessibleWindow::AccessibleWindow(HWND window, Requests requests)
    : window_(window),
      requests_(std::move(requests)),
      client_(ComRef<AccessibleClient>::Adopt(
          new AccessibleClient(window, static_cast<bool>(requests_.focus)))) {}

AccessibleWindow::~AccessibleWindow() { Detach(); }

void AccessibleWindow::Update(std::vector<AccessibleElement> elements) {
    if (!client_->Attached()) return;
    const std::vector<AccessibleEvent> events = AccessibleChanges(client_->Elements(), elements);
    const bool newSet = !events.empty() && events.front().change == AccessibleChange::Reorder;
    // Stored before telling anyone: in-context hooks ask back during NotifyWinEvent.
    client_->SetElements(std::move(elements), newSet);
    const bool focused = GetFocus() == window_;
    for (const AccessibleEvent& event : events) {
        // Readers follow the focus of the active window only.
        if (event.change == AccessibleChange::Focus && !focused) continue;
        NotifyWinEvent(WinEventOf(event.change), window_, OBJID_CLIENT, event.child);
    }
}

bool AccessibleWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!client_->Attached()) return false;
    if (message == WM_GETOBJECT) {
        // OBJID_CLIENT is negative: compared as the 32-bit value it is sent as, since a 64-bit
        // lParam may carry it without the sign extended.
        if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
        using Marshal = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
        static const auto marshal =
            LoadedSystemFunction<Marshal>(L"oleacc.dll", "LresultFromObject");
        // Without it the window answers as if it had no object of its own.
        if (!marshal) return false;
        result = marshal(IID_IAccessible, wParam, static_cast<IAccessible*>(client_.Get()));
        // The failure goes back to the reader as it is; kept here too.
        if (FAILED(static_cast<HRESULT>(result))) {
            RecordFailedHresult("LresultFromObject", "IID_IAccessible, " + Hex(wParam),
                                static_cast<HRESULT>(result));
        }
        return true;
    }
    if (message != AccessibleClient::RequestMessage() || message == 0) return false;
    result = 0;
    const bool focus = (lParam & 1) != 0;
    const bool sameSet = lParam == AccessibleClient::RequestTag(client_->Generation(), focus);
    if (!sameSet || wParam >= client_->Elements().size()) return true;
    const auto& request = focus ? requests_.focus : requests_.press;
    if (request) request(static_cast<std::size_t>(wParam));
    return true;
}

void AccessibleWindow::Detach() { client_->Detach(); }

}  // namespace tonedeck
