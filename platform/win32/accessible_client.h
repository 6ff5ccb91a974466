#pragma once
// The IAccessible object of a self-drawn window's client area: its controls are simple
// children with ids 1..n. Readers in other processes reach it through oleacc's proxy.

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <cstddef>
#include <vector>

#include "ports/accessible_element.h"

namespace tonedeck {

class AccessibleClient final : public IAccessible {
  public:
    // Posted to the window for a reader's request: wParam the element's index, lParam
    // RequestTag(...) of the element list it was asked on.
    static UINT RequestMessage();
    static LPARAM RequestTag(unsigned generation, bool focus) {
        return static_cast<LPARAM>(((generation & 0x3FFFFFFFu) << 1) | (focus ? 1u : 0u));
    }

    AccessibleClient(HWND window, bool canFocus);  // starts with one reference
    AccessibleClient(const AccessibleClient&) = delete;
    AccessibleClient& operator=(const AccessibleClient&) = delete;

    // A new generation means another set of controls: requests made on the old one are void.
    void SetElements(std::vector<AccessibleElement> elements, bool newSet);
    const std::vector<AccessibleElement>& Elements() const { return elements_; }
    unsigned Generation() const { return generation_; }
    // The window goes: no more calls reach it, readers are cut off.
    void Detach();
    bool Attached() const { return window_ != nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: readers call the interface directly; there is no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    ~AccessibleClient() = default;
    // S_OK with `id` 0 (the client) or 1..n; E_INVALIDARG for anything else.
    HRESULT ChildId(const VARIANT& child, long& id) const;
    const AccessibleElement& Element(long id) const { return elements_[id - 1]; }
    bool HasFocus() const;
    RECT ScreenRect(long id) const;
    HRESULT Post(long id, bool focus);

    LONG references_ = 1;
    HWND window_;
    bool canFocus_;
    std::vector<AccessibleElement> elements_;
    unsigned generation_ = 0;
};

}  // namespace tonedeck
