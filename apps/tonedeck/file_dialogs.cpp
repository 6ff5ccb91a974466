#include "apps/tonedeck/file_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "platform/win32/function_lookup.h"
#include "platform/win32/modal_scope.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// "INI (*.ini)|*.ini" in the dialogs' own form: pairs ended by zeros.
constexpr wchar_t kIniFilter[] = L"INI (*.ini)\0*.ini\0";
constexpr wchar_t kProgramFilter[] = L"Programs (*.exe)\0*.exe\0";
// Room for a long path; the dialogs cut nothing shorter than this.
constexpr std::size_t kPathChars = 32768;

std::optional<std::u16string> Run(HWND owner, const std::u16string& initialFolder, bool save,
                                  const wchar_t* filter = kIniFilter,
                                  const wchar_t* extension = L"ini",
                                  const std::u16string& title = {}) {
    std::vector<wchar_t> file(kPathChars, L'\0');
    const std::wstring folder = ToWide(initialFolder);
    const std::wstring caption = ToWide(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // Without a title the system's own ("Open", "Save As") shows.
    dialog.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    // The dialogs complete a typed name with ".ini", ask before a file is replaced and refuse
    // to open one that is not there, as Windows users expect of them.
    dialog.lpstrDefExt = extension;
    dialog.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
        (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    using RunDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
    const auto run = LoadedSystemFunction<RunDialog>(
        L"comdlg32.dll", save ? "GetSaveFileNameW" : "GetOpenFileNameW");
    const ModalScope modal;
    if (!run || !run(&dialog)) return std::nullopt;
    return FromWide(file.data());
}

}  // namespace

std::optional<std::u16string> ProfileFileDialogs::RunSaveDialog(
    const std::u16string& initialFolder) {
    return Run(owner_, initialFolder, true);
}

std::optional<std::u16string> ProfileFileDialogs::RunOpenDialog(
    const std::u16string& initialFolder) {
    return Run(owner_, initialFolder, false);
}

std::optional<std::u16string> RunProfileDialog(HWND owner, const std::u16string& initialFolder,
                                               const std::u16string& title) {
    return Run(owner, initialFolder, false, kIniFilter, L"ini", title);
}

std::optional<std::u16string> RunProgramDialog(HWND owner, const std::u16string& title) {
    return Run(owner, {}, false, kProgramFilter, L"exe", title);
}

}  // namespace tonedeck
