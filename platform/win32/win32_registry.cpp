/*
 * Implements the Registry port with the Reg* functions. An open HKEY crosses the port as a
 * RegistryKey holding its pointer value, produced by CreateKey or OpenKey and read back by
 * ToSystemKey in every other method. A failed create or open returns a default RegistryKey, which
 * CloseKey skips. Calls that change the registry report a non-success status through Succeeded.
 * QueryValue, SubkeyCount, SubkeyName and Flush return empty or false without recording anything.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// Inverse of ToPortKey: the 64-bit value goes through uintptr_t back to the handle it was made
// from.
HKEY ToSystemKey(RegistryKey key) {
    return reinterpret_cast<HKEY>(static_cast<uintptr_t>(key.value()));
}

RegistryKey ToPortKey(HKEY key) {
    return RegistryKey(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)));
}

// Any root other than kLocalMachine maps to the current user's hive.
HKEY RootKey(RegistryRoot root) {
    return root == RegistryRoot::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::string RootName(RegistryRoot root) {
    return root == RegistryRoot::kLocalMachine ? "HKLM" : "HKCU";
}

// The registry answers with a status instead of the thread's last error.
bool Succeeded(LSTATUS status, const char* call, const std::string& arguments) {
    // The LSTATUS is itself the error code, so it is recorded in place of GetLastError.
    if (status == ERROR_SUCCESS) return true;
    RecordFailedCall(call, arguments, static_cast<DWORD>(status));
    return false;
}

}  // namespace

// An empty class name is passed as null rather than as an empty string. The key is non-volatile,
// so it survives a restart, and an existing key at the path is opened rather than replaced.
RegistryKey Win32Registry::CreateKey(RegistryRoot root, const std::u16string& path, uint32_t access,
                                     const std::u16string& className) {
    std::wstring wideClass = ToWide(className);
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(RootKey(root), ToWide(path).c_str(), 0,
                                           wideClass.empty() ? nullptr : wideClass.data(),
                                           REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    return Succeeded(status, "RegCreateKeyExW",
                     RootName(root) + ", " + Quoted(path) + ", access " + Hex(access))
               ? ToPortKey(key)
               : RegistryKey();
}

RegistryKey Win32Registry::OpenKey(RegistryRoot root, const std::u16string& path, uint32_t access) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(RootKey(root), ToWide(path).c_str(), 0, access, &key);
    return Succeeded(status, "RegOpenKeyExW",
                     RootName(root) + ", " + Quoted(path) + ", access " + Hex(access))
               ? ToPortKey(key)
               : RegistryKey();
}

// A default key is skipped, so closing the result of a failed create or open is harmless.
void Win32Registry::CloseKey(RegistryKey key) {
    if (key) RegCloseKey(ToSystemKey(key));
}

// The type is cast to its DWORD value, and the bytes are stored exactly as given. The size goes to
// the call as a DWORD.
bool Win32Registry::SetValue(RegistryKey key, const std::u16string& name, RegistryType type,
                             std::span<const uint8_t> data) {
    return Succeeded(
        RegSetValueExW(ToSystemKey(key), ToWide(name).c_str(), 0, static_cast<DWORD>(type),
                       data.data(), static_cast<DWORD>(data.size())),
        "RegSetValueExW",
        Quoted(name) + ", type " + std::to_string(static_cast<uint32_t>(type)) + ", " +
            std::to_string(data.size()) + " bytes");
}

// The first query reads only the size and type; the second reads the data into a buffer of that
// size. ERROR_MORE_DATA starts another round, up to three rounds, after which the result is
// nullopt. A missing value gives nullopt and is not recorded.
std::optional<RegistryValue> Win32Registry::QueryValue(RegistryKey key,
                                                       const std::u16string& name) {
    const std::wstring wideName = ToWide(name);
    // The value may grow between the size query and the read; ask again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(ToSystemKey(key), wideName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return std::nullopt;
        }
        RegistryValue value;
        value.type = static_cast<RegistryType>(type);
        value.data.resize(size);
        const LSTATUS status = RegQueryValueExW(ToSystemKey(key), wideName.c_str(), nullptr, &type,
                                                value.data.data(), &size);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::nullopt;
        // The read can report fewer bytes than the size query, so the data is trimmed to what was
        // written.
        value.data.resize(size);
        return value;
    }
    return std::nullopt;
}

bool Win32Registry::DeleteValue(RegistryKey key, const std::u16string& name) {
    return Succeeded(RegDeleteValueW(ToSystemKey(key), ToWide(name).c_str()), "RegDeleteValueW",
                     Quoted(name));
}

// An empty subkey is passed as null, which makes RegDeleteTreeW delete the key's own values and
// subkeys while keeping the key.
bool Win32Registry::DeleteTree(RegistryKey key, const std::u16string& subkey) {
    const std::wstring wideSubkey = ToWide(subkey);
    return Succeeded(
        RegDeleteTreeW(ToSystemKey(key), wideSubkey.empty() ? nullptr : wideSubkey.c_str()),
        "RegDeleteTreeW", Quoted(subkey));
}

// Only the subkey count is asked for; every other output is left null.
std::optional<uint32_t> Win32Registry::SubkeyCount(RegistryKey key) {
    DWORD count = 0;
    if (RegQueryInfoKeyW(ToSystemKey(key), nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return count;
}

std::optional<std::u16string> Win32Registry::SubkeyName(RegistryKey key, uint32_t index,
                                                        uint32_t bufferChars) {
    // One spare character beyond bufferChars; length goes in as the capacity and comes back as the
    // name's length without its terminator.
    std::vector<wchar_t> name(bufferChars + 1);
    DWORD length = bufferChars;
    // Any failure, ERROR_NO_MORE_ITEMS past the last index or a name longer than the capacity
    // included, gives nullopt.
    if (RegEnumKeyExW(ToSystemKey(key), index, name.data(), &length, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return FromWide(std::wstring_view(name.data(), length));
}

bool Win32Registry::Flush(RegistryKey key) {
    return RegFlushKey(ToSystemKey(key)) == ERROR_SUCCESS;
}

}  // namespace tonedeck
