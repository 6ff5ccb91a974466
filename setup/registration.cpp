/*
 * Writes the installer's registrations through the Registry and Shell ports: numbered device-ID
 * values under an HKLM SOFTWARE group key, the Run value, the uninstall entry and a Start-menu
 * shortcut. Each function gets its own key through OwnedRegistryKey and writes string values (kSz)
 * through SetText. Only SetRunAtLogon lets a failed value write change its result; the others
 * ignore those writes.
 */
#include "setup/registration.h"

#include <string>

#include "common/text.h"
#include "setup/payload_files.h"

namespace tonedeck {

namespace {

// Stores `text` as a string value, its bytes taken from RegistryStringBytes; true only when the
// registry accepted it.
bool SetText(Registry& registry, RegistryKey key, const std::u16string& name,
             const std::u16string& text) {
    return registry.SetValue(key, name, RegistryType::kSz, RegistryStringBytes(text));
}

}  // namespace

int ExportDeviceIdGroup(Registry& registry, const CDeviceIdMgr& matcher,
                        const std::u16string& group) {
    // Nothing here deletes values, so any numbered values already in this key beyond the length of
    // the current list stay as they were.
    const OwnedRegistryKey key(
        registry,
        registry.CreateKey(RegistryRoot::kLocalMachine, u"SOFTWARE\\" + group, kKeyAllAccess, u""));
    if (!key) return 0;
    // Names start at 1: with the accepted pairs ("p1","c1") and ("p2","c2"), the key gets "1" =
    // "p1,c1" and "2" = "p2,c2".
    std::size_t position = 1;
    for (const auto& [pattern, code] : matcher.accepted()) {
        SetText(registry, key, DecimalText(static_cast<long long>(position++)),
                pattern + u"," + code);
    }
    return 0;
}

int SetRunAtLogon(Registry& registry, const std::u16string& valueName,
                  const std::u16string& command) {
    const OwnedRegistryKey key(registry,
                               registry.CreateKey(RegistryRoot::kLocalMachine, kRunKey,
                                                  kKeyRead | kKeySetValue | kKeyCreateSubKey, u""));
    if (!key) return 1;
    // A Run value that did not land would leave the panel off at every logon unnoticed.
    return SetText(registry, key, valueName, command) ? 0 : 1;
}

bool WriteUninstallEntry(Registry& registry, const UninstallData& data) {
    // The key is opened first and created only when opening fails; both ask for full access.
    OwnedRegistryKey key(
        registry, registry.OpenKey(RegistryRoot::kLocalMachine, kUninstallKey, kKeyAllAccess));
    if (!key) {
        key = OwnedRegistryKey(registry, registry.CreateKey(RegistryRoot::kLocalMachine,
                                                            kUninstallKey, kKeyAllAccess, u""));
    }
    if (!key) return false;
    // The result of each value write is ignored, so true only means that the key was there.
    SetText(registry, key, u"DisplayName", data.displayName);
    SetText(registry, key, u"UninstallString", data.uninstallString);
    SetText(registry, key, u"DisplayIcon", data.displayIcon);
    SetText(registry, key, u"DisplayVersion", data.displayVersion);
    SetText(registry, key, u"Publisher", data.publisher);
    return true;
}

void CreateShortcut(Shell& shell, FileSystem& files, SystemInfo& system,
                    const std::u16string& folder, const std::u16string& target,
                    const std::u16string& name) {
    // An empty answer means there is no programs folder, so nothing is created and only a trace
    // line records it.
    const std::u16string programs = shell.CommonProgramsFolder();
    if (programs.empty()) {
        system.Trace(u"***** TMainForm::CreateShortcut: no programs folder *****\n");
        return;
    }
    // An empty `folder` puts the shortcut straight into the programs folder.
    const std::u16string linkFolder = folder.empty() ? programs : JoinPath(programs, folder);
    // The folder is made before the link is written into it. Its result is not checked, so a
    // folder that already exists does not stop the shortcut.
    files.CreateFolder(linkFolder);
    shell.CreateShortcut(JoinPath(linkFolder, name + u".lnk"), target);
}

}  // namespace tonedeck
