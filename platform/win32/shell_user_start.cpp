/*
 * Starts a program through the running desktop shell, so it gets the shell's un-elevated token.
 * DesktopShellDispatch walks from the shell's window list to the desktop's folder view and its
 * IShellDispatch2, returning the first failing HRESULT. StartAsShellUser wraps that in a COM
 * scope, turns its texts into BSTRs and records any failure. AutomationText loads the BSTR
 * functions only when used, and ProcessIsElevated reads the token's elevation flag.
 */
#include "platform/win32/shell_user_start.h"

// clang-format off
#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
// clang-format on

#include "platform/win32/com_ref.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// OLE automation strings, loaded from the system folder only when needed: the programs that
// never start anything this way do not import the DLL.
class AutomationText {
  public:
    explicit AutomationText(const std::u16string& text) {
        using AllocFn = BSTR(WINAPI*)(const OLECHAR*);
        // When the DLL or the function is missing, text_ stays null; StartAsShellUser then answers
        // E_OUTOFMEMORY for a null file, while the other arguments pass as null BSTRs.
        if (auto alloc = LoadedSystemFunction<AllocFn>(L"oleaut32.dll", "SysAllocString")) {
            text_ = alloc(ToWide(text).c_str());
        }
    }
    ~AutomationText() {
        using FreeFn = void(WINAPI*)(BSTR);
        if (!text_) return;
        if (auto free = LoadedSystemFunction<FreeFn>(L"oleaut32.dll", "SysFreeString")) {
            free(text_);
        }
    }
    AutomationText(const AutomationText&) = delete;
    AutomationText& operator=(const AutomationText&) = delete;

    BSTR Get() const { return text_; }
    // The variant borrows text_ without a copy, so it must not outlive this object or be cleared
    // with VariantClear.
    VARIANT AsVariant() const {
        VARIANT value{};
        value.vt = VT_BSTR;
        value.bstrVal = text_;
        return value;
    }

  private:
    BSTR text_ = nullptr;
};

// The desktop's folder view, through which the shell starts programs on our behalf.
HRESULT DesktopShellDispatch(ComRef<IShellDispatch2>& shell) {
    ComRef<IShellWindows> windows;
    HRESULT result = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                      IID_IShellWindows, windows.PutVoid());
    if (FAILED(result)) return result;
    // Empty location and root VARIANTs narrow nothing; SWC_DESKTOP alone picks the desktop, and
    // SWFO_NEEDDISPATCH asks for its IDispatch.
    VARIANT none{};
    long window = 0;
    ComRef<IDispatch> desktop;
    result =
        windows->FindWindowSW(&none, &none, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.Put());
    // S_FALSE: no desktop window is registered.
    if (result != S_OK) return FAILED(result) ? result : E_FAIL;
    ComRef<IServiceProvider> services;
    result = desktop->QueryInterface(IID_IServiceProvider, services.PutVoid());
    if (FAILED(result)) return result;
    ComRef<IShellBrowser> browser;
    result = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid());
    if (FAILED(result)) return result;
    ComRef<IShellView> view;
    result = browser->QueryActiveShellView(view.Put());
    if (FAILED(result)) return result;
    ComRef<IDispatch> background;
    // SVGIO_BACKGROUND asks for the view itself rather than any selected item; its automation
    // object leads on to the Application object.
    result = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid());
    if (FAILED(result)) return result;
    ComRef<IShellFolderViewDual> folderView;
    result = background->QueryInterface(IID_IShellFolderViewDual, folderView.PutVoid());
    if (FAILED(result)) return result;
    ComRef<IDispatch> application;
    result = folderView->get_Application(application.Put());
    if (FAILED(result)) return result;
    return application->QueryInterface(IID_IShellDispatch2, shell.PutVoid());
}

}  // namespace

bool StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                      const std::u16string& folder) {
    // Declared first, so the ComRefs and BSTRs below are released before COM is uninitialized on
    // this thread.
    ComScope com;
    ComRef<IShellDispatch2> shell;
    HRESULT result = DesktopShellDispatch(shell);
    if (SUCCEEDED(result)) {
        const AutomationText file(program), parameters(arguments), directory(folder),
            operation(u"open");
        VARIANT show{};
        show.vt = VT_I4;
        show.lVal = SW_SHOWNORMAL;
        // A null file name means SysAllocString failed or could not be loaded, and it is counted
        // as out of memory.
        result = file.Get()
                     ? shell->ShellExecute(file.Get(), parameters.AsVariant(),
                                           directory.AsVariant(), operation.AsVariant(), show)
                     : E_OUTOFMEMORY;
    }
    // Covers both a failed chain and a failed ShellExecute, recorded under one name.
    if (FAILED(result)) {
        RecordFailedHresult("IShellDispatch2::ShellExecute (desktop shell)",
                            Quoted(program) + " " + Quoted(arguments), result);
        return false;
    }
    return true;
}

bool ProcessIsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        RecordFailedCall("OpenProcessToken", "current process, TOKEN_QUERY", GetLastError());
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // Windows XP knows no elevation: the call fails there, and nothing runs elevated.
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) &&
        elevation.TokenIsElevated != 0;
    // The token is closed whether or not the query succeeded.
    CloseHandle(token);
    return elevated;
}

}  // namespace tonedeck
