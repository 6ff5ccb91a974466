/*
 * Implements the Shell port: finding the all-users Start menu programs folder and writing a
 * shortcut file with the shell-link COM object. Shortcut creation brings up COM for its own
 * duration through ComScope.
 */
#include "platform/win32/win32_shell.h"

#include "platform/win32/failed_calls.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
// clang-format on

#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// COM for the calling thread while it lives; uninitialised only when it was initialised here.
class ComScope {
  public:
    // CoInitialize also succeeds with S_FALSE when COM is already up on the thread, and that call
    // still needs its CoUninitialize. A failure such as a different apartment mode leaves nothing
    // to undo.
    ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope() {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    bool initialised_;
};

// Nulls the pointer after releasing it, so a second Release on it does nothing.
template <typename Interface>
void Release(Interface*& object) {
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

std::u16string Win32Shell::CommonProgramsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (!HresultSucceeded(
            SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path),
            "SHGetFolderPathW", "CSIDL_COMMON_PROGRAMS")) {
        return {};
    }
    return FromWide(path);
}

bool Win32Shell::CreateShortcut(const std::u16string& linkPath, const std::u16string& target) {
    ComScope com;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // Each step runs only if all earlier ones succeeded. The first failing HRESULT is the one
    // recorded.
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, reinterpret_cast<void**>(&link));
    if (SUCCEEDED(result)) {
        result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    }
    if (SUCCEEDED(result)) result = link->SetPath(ToWide(target).c_str());
    if (SUCCEEDED(result)) result = file->Save(ToWide(linkPath).c_str(), TRUE);
    const bool saved = SUCCEEDED(result);
    if (!saved) {
        RecordFailedHresult("IShellLinkW/IPersistFile::Save",
                            Quoted(linkPath) + " -> " + Quoted(target), result);
    }
    // Both interfaces are released before com is destroyed, so no COM object outlives the
    // CoUninitialize in its destructor.
    Release(file);
    Release(link);
    return saved;
}

}  // namespace tonedeck
