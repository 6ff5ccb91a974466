/*
 * Implements the client-area IAccessible: each query first checks that the window is still
 * attached, returning RPC_E_DISCONNECTED after Detach, then checks the child id through ChildId (0
 * for the client itself, 1..n for elements_[id - 1]) and answers from the list SetElements last
 * stored. Requests that would change the interface, pressing or focusing, are never carried out
 * inside the reader's call: Post queues RequestMessage to the window with the zero-based index and
 * a tag carrying the current generation, so the window can drop requests made on an older set.
 * IDispatch is stubbed out, and the object deletes itself when its count, starting at 1, reaches
 * zero.
 */
#include "platform/win32/accessible_client.h"

#include <string>
#include <utility>

#include "accessibility/accessible_nearest.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/window_dpi.h"
#include "ports/display_scale.h"

namespace tonedeck {

namespace {

// SysAllocStringLen copies exactly `length` characters, so the source needs no terminator; when
// allocation fails `*out` is null and the caller gets E_OUTOFMEMORY.
HRESULT ToBstr(const wchar_t* text, std::size_t length, BSTR* out) {
    *out = SysAllocStringLen(text, static_cast<UINT>(length));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// wchar_t is 16 bits on Windows, so the UTF-16 units are passed through unchanged.
HRESULT ToBstr(const std::u16string& text, BSTR* out) {
    return ToBstr(reinterpret_cast<const wchar_t*>(text.data()), text.size(), out);
}

// A role outside the listed cases reads as a plain client area.
long RoleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::CheckButton:
            return ROLE_SYSTEM_CHECKBUTTON;
        case AccessibleRole::RadioButton:
            return ROLE_SYSTEM_RADIOBUTTON;
        case AccessibleRole::Slider:
            return ROLE_SYSTEM_SLIDER;
        case AccessibleRole::PageTab:
            return ROLE_SYSTEM_PAGETAB;
    }
    return ROLE_SYSTEM_CLIENT;
}

// What a reader says it will do; null for a control without a press.
const wchar_t* DefaultActionOf(const AccessibleElement& element) {
    // An empty string means no action: get_accDefaultAction then answers S_FALSE, and
    // accDoDefaultAction answers DISP_E_MEMBERNOTFOUND.
    if (element.defaultAction.empty()) return nullptr;
    return reinterpret_cast<const wchar_t*>(element.defaultAction.c_str());
}

// Only the four spatial directions reach this, from accNavigate, so the default stands for
// NAVDIR_RIGHT.
ScreenDirection SpatialDirection(long direction) {
    switch (direction) {
        case NAVDIR_UP:
            return ScreenDirection::Up;
        case NAVDIR_DOWN:
            return ScreenDirection::Down;
        case NAVDIR_LEFT:
            return ScreenDirection::Left;
        default:
            return ScreenDirection::Right;
    }
}

// Writes a VT_I4 variant; used for child ids and also for role and state values.
void SetChild(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
}

}  // namespace

// Registered once per process on first use; registering the same name again gives the same number,
// and 0 means registration failed, which the window's handler refuses.
UINT AccessibleClient::RequestMessage() {
    static const UINT message = RegisterWindowMessageW(L"TonedeckAccessibleRequest");
    return message;
}

AccessibleClient::AccessibleClient(HWND window, bool canFocus)
    : window_(window), canFocus_(canFocus) {}

// Only a new set bumps the generation, so a request posted before a same-set update, such as a
// name change, still applies afterwards.
void AccessibleClient::SetElements(std::vector<AccessibleElement> elements, bool newSet) {
    elements_ = std::move(elements);
    if (newSet) ++generation_;
}

// A second call returns at once; clearing the list and bumping the generation makes requests still
// queued mismatch their tag.
void AccessibleClient::Detach() {
    if (!window_) return;
    window_ = nullptr;
    elements_.clear();
    ++generation_;
    // Drops the references readers in other processes hold through the proxy, so the object
    // goes now; without COM on this thread there are none to drop.
    static_cast<void>(CoDisconnectObject(static_cast<IAccessible*>(this), 0));
}

// All three interfaces are the same object, cast to IAccessible to pick its vtable; the reference
// is added before returning, as COM requires.
HRESULT STDMETHODCALLTYPE AccessibleClient::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// The constructor's first reference is counted from 1; Release deletes at zero, which is why the
// destructor is private and the object lives on the heap.
ULONG STDMETHODCALLTYPE AccessibleClient::AddRef() { return InterlockedIncrement(&references_); }

ULONG STDMETHODCALLTYPE AccessibleClient::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// Zero type infos: readers use the vtable, not IDispatch::Invoke.
HRESULT STDMETHODCALLTYPE AccessibleClient::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*,
                                                   VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// Accepts only VT_I4 ids from 0 to the element count inclusive: with three elements, 0..3 pass,
// while -1, 4 or a VT_EMPTY variant give E_INVALIDARG.
HRESULT AccessibleClient::ChildId(const VARIANT& child, long& id) const {
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal < 0 || static_cast<std::size_t>(child.lVal) > elements_.size()) {
        return E_INVALIDARG;
    }
    id = child.lVal;
    return S_OK;
}

// Element focus counts only while this window holds the keyboard focus of this thread.
bool AccessibleClient::HasFocus() const { return GetFocus() == window_; }

// Left and right edges come from the same scaled positions, so an element at left 10, width 5 ends
// at ToDevice(15), exactly where a neighbour at left 15 begins, whatever the rounding.
RECT AccessibleClient::ScreenRect(long id) const {
    RECT rect{};
    if (id == CHILDID_SELF) {
        GetClientRect(window_, &rect);
    } else {
        // Both edges scaled, so neighbours stay adjacent at any density.
        const DisplayScale scale(WindowDpi(window_));
        const Rect& place = Element(id).place;
        rect.left = scale.ToDevice(place.left);
        rect.top = scale.ToDevice(place.top);
        rect.right = scale.ToDevice(place.left + place.width);
        rect.bottom = scale.ToDevice(place.top + place.height);
    }
    // The RECT is read as two POINTs, top-left and bottom-right; a null target window converts
    // both to screen coordinates.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// wParam carries the zero-based index; the window checks it against the list size and the tag
// before acting, and a failed post comes back as the HRESULT of the last error.
HRESULT AccessibleClient::Post(long id, bool focus) {
    if (!PostMessageW(window_, RequestMessage(), static_cast<WPARAM>(id - 1),
                      RequestTag(generation_, focus))) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    return S_OK;
}

// The parent is oleacc's standard object for the window itself (OBJID_WINDOW); the function is
// looked up once, and E_NOTIMPL is returned when the lookup gives null.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    using StandardObject = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    static const auto create =
        LoadedSystemFunction<StandardObject>(L"oleacc.dll", "CreateStdAccessibleObject");
    if (!create) return E_NOTIMPL;
    return create(window_, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(parent));
}

HRESULT STDMETHODCALLTYPE AccessibleClient::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!window_) return RPC_E_DISCONNECTED;
    *count = static_cast<long>(elements_.size());
    return S_OK;
}

// S_FALSE with a null object tells the reader the child is a simple element, to be asked about
// through this object; the client is not its own child, so id 0 is refused.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (FAILED(ChildId(child, id)) || id == CHILDID_SELF) return E_INVALIDARG;
    return S_FALSE;  // a simple element: the reader asks this object about it
}

// The client's name is the window title: the buffer has room for the terminator, then shrinks to
// the count actually copied, so an empty title gives an empty BSTR rather than a null one.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    if (id != CHILDID_SELF) return ToBstr(Element(id).name, name);
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(window_, title.data(), static_cast<int>(title.size()))));
    return ToBstr(title.data(), title.size(), name);
}

// Only sliders carry a value; the client and every other role give DISP_E_MEMBERNOTFOUND.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    if (id == CHILDID_SELF || Element(id).role != AccessibleRole::Slider) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return ToBstr(Element(id).value, value);
}

// After checking the id, S_FALSE with a null string: there are no descriptions, and help and
// keyboard shortcut reuse this, so all three answer alike.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accDescription(VARIANT child, BSTR* text) {
    if (!text) return E_POINTER;
    *text = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    VariantInit(role);
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    SetChild(role, id == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : RoleOf(Element(id).role));
    return S_OK;
}

// Invisibility comes from the window and applies to the client and every element alike.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    long bits = IsWindowVisible(window_) ? 0 : STATE_SYSTEM_INVISIBLE;
    if (id == CHILDID_SELF) {
        bool elementFocused = false;
        for (const AccessibleElement& element : elements_) elementFocused |= element.focused;
        bits |= STATE_SYSTEM_FOCUSABLE;
        // The client reads as focused only when no element claims the focus, so one object at most
        // reports it.
        if (HasFocus() && !elementFocused) bits |= STATE_SYSTEM_FOCUSED;
    } else {
        const AccessibleElement& element = Element(id);
        // An unavailable element is not offered as focusable.
        if (element.unavailable) {
            bits |= STATE_SYSTEM_UNAVAILABLE;
        } else {
            bits |= STATE_SYSTEM_FOCUSABLE;
        }
        if (element.focused && HasFocus()) bits |= STATE_SYSTEM_FOCUSED;
        if (element.pressed) bits |= STATE_SYSTEM_PRESSED;
        // A chosen page reads as selected, as the tabs of a tab control do.
        if (element.role == AccessibleRole::PageTab) {
            bits |= STATE_SYSTEM_SELECTABLE;
            if (element.checked) bits |= STATE_SYSTEM_SELECTED;
        } else if (element.checked) {
            bits |= STATE_SYSTEM_CHECKED;
        }
    }
    SetChild(state, bits);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::get_accHelp(VARIANT child, BSTR* text) {
    return get_accDescription(child, text);
}

// The out values are set to null and -1 before either error is returned.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (!file || !topic) return E_POINTER;
    *file = nullptr;
    *topic = -1;
    return window_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::get_accKeyboardShortcut(VARIANT child, BSTR* text) {
    return get_accDescription(child, text);
}

// S_FALSE with VT_EMPTY when the window lacks focus; if several elements are flagged, the last
// wins, so with indexes 1 and 3 focused the answer is child 4.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accFocus(VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!window_) return RPC_E_DISCONNECTED;
    if (!HasFocus()) return S_FALSE;
    long id = CHILDID_SELF;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].focused) id = static_cast<long>(i) + 1;
    }
    SetChild(child, id);
    return S_OK;
}

// Reports the first checked page tab as the only selected child, or S_FALSE when none is checked.
HRESULT STDMETHODCALLTYPE AccessibleClient::get_accSelection(VARIANT* children) {
    if (!children) return E_POINTER;
    VariantInit(children);
    if (!window_) return RPC_E_DISCONNECTED;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].role == AccessibleRole::PageTab && elements_[i].checked) {
            SetChild(children, static_cast<long>(i) + 1);
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    const wchar_t* text = id == CHILDID_SELF ? nullptr : DefaultActionOf(Element(id));
    if (!text) return S_FALSE;
    return ToBstr(text, wcslen(text), action);
}

// Only SELFLAG_TAKEFOCUS on its own is carried out: TAKEFOCUS together with TAKESELECTION, or 0,
// gives DISP_E_MEMBERNOTFOUND, and any bit outside the known flags gives E_INVALIDARG.
HRESULT STDMETHODCALLTYPE AccessibleClient::accSelect(long flags, VARIANT child) {
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    if (flags != SELFLAG_TAKEFOCUS) {
        constexpr long known = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION | SELFLAG_EXTENDSELECTION |
                               SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION;
        return (flags & ~known) != 0 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
    }
    // Without a focus handler the window cannot move focus, so the request is refused here rather
    // than posted.
    if (id == CHILDID_SELF || !canFocus_) return DISP_E_MEMBERNOTFOUND;
    return Post(id, true);
}

// Screen pixels; the outputs are zeroed first, so any failure leaves four zeros.
HRESULT STDMETHODCALLTYPE AccessibleClient::accLocation(long* left, long* top, long* width,
                                                        long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    const RECT rect = ScreenRect(id);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::accNavigate(long direction, VARIANT start,
                                                        VARIANT* end) {
    if (!end) return E_POINTER;
    VariantInit(end);
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(start, id); FAILED(bad)) return bad;
    const long count = static_cast<long>(elements_.size());
    long to = 0;
    // With no elements, first child gives 1 and last child gives 0, and the range check below
    // turns both into S_FALSE.
    switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            if (id != CHILDID_SELF) return E_INVALIDARG;
            to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS:
            // The client's own siblings are the window frame's business.
            if (id == CHILDID_SELF) return S_FALSE;
            // Past either end the check below answers S_FALSE: previous from child 1 gives 0.
            to = direction == NAVDIR_NEXT ? id + 1 : id - 1;
            break;
        case NAVDIR_UP:
        case NAVDIR_DOWN:
        case NAVDIR_LEFT:
        case NAVDIR_RIGHT: {
            if (id == CHILDID_SELF) return S_FALSE;
            // NearestInDirection works on zero-based indexes; the result is shifted back to an id,
            // and no neighbour becomes 0 and so S_FALSE.
            const auto nearest = NearestInDirection(elements_, static_cast<std::size_t>(id - 1),
                                                    SpatialDirection(direction));
            to = nearest ? static_cast<long>(*nearest) + 1 : 0;
            break;
        }
        default:
            return E_INVALIDARG;
    }
    if (to < 1 || to > count) return S_FALSE;
    SetChild(end, to);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!window_) return RPC_E_DISCONNECTED;
    const POINT point{x, y};
    // Elements are tested in list order and the first containing the point wins; PtInRect excludes
    // the right and bottom edges, so two adjacent elements never both claim their shared edge.
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const RECT rect = ScreenRect(static_cast<long>(i) + 1);
        if (PtInRect(&rect, point)) {
            SetChild(child, static_cast<long>(i) + 1);
            return S_OK;
        }
    }
    const RECT client = ScreenRect(CHILDID_SELF);
    // A point outside the client area is not this object's: S_FALSE with VT_EMPTY.
    if (!PtInRect(&client, point)) return S_FALSE;
    SetChild(child, CHILDID_SELF);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::accDoDefaultAction(VARIANT child) {
    if (!window_) return RPC_E_DISCONNECTED;
    long id = 0;
    if (const HRESULT bad = ChildId(child, id); FAILED(bad)) return bad;
    // The reader gets S_OK once the message is queued, even if the window later drops it as
    // belonging to an older set.
    if (id == CHILDID_SELF || !DefaultActionOf(Element(id))) return DISP_E_MEMBERNOTFOUND;
    // Pressing may open a dialog or talk to the device: done from the message loop, so the
    // reader's call returns at once as the documentation asks.
    return Post(id, false);
}

// Names and values are read-only to readers.
HRESULT STDMETHODCALLTYPE AccessibleClient::put_accName(VARIANT, BSTR) {
    return window_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
}

HRESULT STDMETHODCALLTYPE AccessibleClient::put_accValue(VARIANT, BSTR) {
    return window_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
}

}  // namespace tonedeck
