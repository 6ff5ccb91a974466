// The screen-reader object's own rules, in the process that serves it: which WM_GETOBJECT
// requests it answers, requests that outlive the controls they were made on, and readers that
// keep the object after the window has gone.

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include "platform/win32/accessible_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/win32/com_ref.h"

namespace tonedeck {
namespace {

// A window whose procedure hands its messages to `accessible` first.
class ServedWindow {
  public:
    // Each test builds its own window of this class; the result of RegisterClassW is not checked,
    // so when the system refuses a second registration, the class the first test registered is
    // used, and it names the same procedure.
    ServedWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"AccessibleWindowTest";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, windowClass.lpszClassName, L"Served", WS_POPUP, 0, 0, 100, 100,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
        // The first callback appends the index of each pressed element to presses, which is the
        // only way the tests see a press arrive; the second callback is left null.
        accessible = new AccessibleWindow(
            window, {[this](std::size_t index) { presses.push_back(index); }, nullptr});
        // The pointer is stored only after CreateWindowExW returns, so messages sent during
        // creation find none, and Procedure hands them to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ServedWindow() {
        delete accessible;
        DestroyWindow(window);
    }
    ServedWindow(const ServedWindow&) = delete;
    ServedWindow& operator=(const ServedWindow&) = delete;

    // A positive WM_GETOBJECT result is a reference that ObjectFromLresult turns into an
    // IAccessible; a result of zero or less leaves the returned ComRef empty, which the callers'
    // ASSERT_TRUE then reports.
    ComRef<IAccessible> Object(LPARAM objectId) {
        ComRef<IAccessible> object;
        const LRESULT served = SendMessageW(window, WM_GETOBJECT, 0, objectId);
        if (served > 0) {
            EXPECT_EQ(ObjectFromLresult(served, IID_IAccessible, 0, object.PutVoid()), S_OK);
        }
        return object;
    }
    // Only messages queued for this window are dispatched; a press asked through
    // accDoDefaultAction reaches presses here, never inside the reader's call.
    void Pump() {
        MSG message;
        while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    HWND window = nullptr;
    AccessibleWindow* accessible = nullptr;
    std::vector<std::size_t> presses;

  private:
    // The accessible object sees each message first, and its result is returned when it claims the
    // message; everything else goes to DefWindowProcW, as do messages that arrive while no pointer
    // is stored.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ServedWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        LRESULT result = 0;
        if (self && self->accessible &&
            self->accessible->HandleMessage(message, wParam, lParam, result)) {
            return result;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

// Gives count identical pressable elements that differ from another call's only by top; the tests
// use this to tell pages apart, so Buttons(2, 0) followed by Buttons(2, 50) counts as a new page.
std::vector<AccessibleElement> Buttons(int count, int top) {
    std::vector<AccessibleElement> buttons(static_cast<std::size_t>(count));
    for (AccessibleElement& button : buttons) {
        button.place.top = top;
        button.name = u"Press me";
        button.defaultAction = u"Press";
    }
    return buttons;
}

// Child ids count elements from 1, and 0 names the client object itself: Child(2) asks for the
// element at index 1, which is the index the press callback later records.
VARIANT Child(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

TEST(AccessibleWindow, ServesTheClientAreaOnlyHowEverTheIdIsWidened) {
    ComScope com;
    ServedWindow served;
    served.accessible->Update(Buttons(2, 0));
    long count = 0;
    // OBJID_CLIENT as a sign-extended and as a zero-extended lParam.
    for (LPARAM id : {static_cast<LPARAM>(OBJID_CLIENT),
                      static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT))}) {
        // OBJID_CLIENT is -4, so in a 64-bit LPARAM the two forms differ above bit 31 (all ones or
        // all zeros); both must be answered with the client object and its two children.
        ComRef<IAccessible> client = served.Object(id);
        ASSERT_TRUE(client);
        EXPECT_EQ(client->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 2);
    }
    // Other objects are the system's: our procedure does not answer them.
    LRESULT result = 0;
    // HandleMessage is called directly so that its false return can be seen; false is what makes
    // Procedure leave these ids to DefWindowProcW.
    for (LONG other : {OBJID_WINDOW, OBJID_VSCROLL, static_cast<LONG>(-25), 1L}) {
        EXPECT_FALSE(served.accessible->HandleMessage(WM_GETOBJECT, 0, other, result)) << other;
    }
}

TEST(AccessibleWindow, ThePressIsAnnouncedInTheElementsWordsAndOnlyWhereThereIsOne) {
    ComScope com;
    ServedWindow served;
    auto elements = Buttons(2, 0);
    elements[0].defaultAction = u"Dr\u00fccken";
    elements[1].role = AccessibleRole::Slider;
    elements[1].defaultAction.clear();
    served.accessible->Update(elements);
    ComRef<IAccessible> client = served.Object(OBJID_CLIENT);
    ASSERT_TRUE(client);
    BSTR action = nullptr;
    ASSERT_EQ(client->get_accDefaultAction(Child(1), &action), S_OK);
    EXPECT_STREQ(action, L"Dr\u00fccken");
    SysFreeString(action);
    // An element with an empty action answers S_FALSE with a null string, and asking it to act
    // fails before anything is queued, which the empty presses after Pump confirms.
    EXPECT_EQ(client->get_accDefaultAction(Child(2), &action), S_FALSE);
    EXPECT_EQ(action, nullptr);
    EXPECT_EQ(client->accDoDefaultAction(Child(2)), DISP_E_MEMBERNOTFOUND);
    served.Pump();
    EXPECT_TRUE(served.presses.empty());
}

TEST(AccessibleWindow, APressAskedOnControlsThatHaveGoneIsDropped) {
    ComScope com;
    ServedWindow served;
    served.accessible->Update(Buttons(2, 0));
    ComRef<IAccessible> client = served.Object(OBJID_CLIENT);
    ASSERT_TRUE(client);
    // Child(2) is index 1; the call returns S_OK at once, but the press is only queued.
    EXPECT_EQ(client->accDoDefaultAction(Child(2)), S_OK);
    EXPECT_TRUE(served.presses.empty()) << "pressed inside the reader's call";
    served.Pump();
    EXPECT_EQ(served.presses, std::vector<std::size_t>{1});

    // Another page before the request is handled: the request meant a control no longer there.
    EXPECT_EQ(client->accDoDefaultAction(Child(1)), S_OK);
    // Moving the buttons to top 50 makes a new page, so the press queued for Child(1) just before
    // it is dropped and presses stays {1}.
    served.accessible->Update(Buttons(2, 50));
    served.Pump();
    EXPECT_EQ(served.presses, std::vector<std::size_t>{1});
    // A change within the same controls keeps it.
    EXPECT_EQ(client->accDoDefaultAction(Child(1)), S_OK);
    // Same places with only a name changed: the queued press for Child(1) is delivered as index 0.
    auto renamed = Buttons(2, 50);
    renamed[0].name = u"Renamed";
    served.accessible->Update(renamed);
    served.Pump();
    EXPECT_EQ(served.presses, (std::vector<std::size_t>{1, 0}));
}

// Destroying the window and the object while the reader still holds client turns every later call
// into RPC_E_DISCONNECTED, and out strings such as name stay null.
TEST(AccessibleWindow, AReaderKeepingTheObjectAfterTheWindowWentIsToldItIsDisconnected) {
    ComScope com;
    auto served = std::make_unique<ServedWindow>();
    served->accessible->Update(Buttons(3, 0));
    ComRef<IAccessible> client = served->Object(OBJID_CLIENT);
    ASSERT_TRUE(client);
    served.reset();
    long count = -1;
    BSTR name = nullptr;
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(client->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(client->get_accName(Child(1), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(client->accLocation(&left, &top, &width, &height, Child(0)), RPC_E_DISCONNECTED);
    EXPECT_EQ(client->accDoDefaultAction(Child(1)), RPC_E_DISCONNECTED);
}

}  // namespace
}  // namespace tonedeck
