#include "platform/win32/win32_profile_store.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"
#include "ports/file_system.h"

namespace tonedeck {

namespace {

// The private-profile functions read a file whole: one beyond the cap is treated as one they
// cannot read, and never handed to them.
bool TooLargeToRead(const std::u16string& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A file not written yet is the usual answer here.
    if (!GetFileAttributesExW(LongPathForm(ToWide(file)).c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    return size > kTextFileCap;
}

}  // namespace

std::u16string Win32ProfileStore::GetString(const std::u16string& file,
                                            const std::u16string& section,
                                            const std::u16string& key,
                                            const std::u16string& defaultValue,
                                            std::size_t bufferChars) {
    if (TooLargeToRead(file)) {
        if (bufferChars == 0) return {};
        return defaultValue.substr(0, bufferChars - 1);
    }
    // One spare character so a zero-sized call still has somewhere to point.
    std::vector<wchar_t> buffer(bufferChars + 1, L'\0');
    // Not recorded: a missing file, section or key gives the default, as a failure does, and
    // the first two are everyday answers.
    DWORD length = GetPrivateProfileStringW(ToWide(section).c_str(), ToWide(key).c_str(),
                                            ToWide(defaultValue).c_str(), buffer.data(),
                                            static_cast<DWORD>(bufferChars), ToWide(file).c_str());
    return FromWide(std::wstring_view(buffer.data(), std::min<std::size_t>(length, bufferChars)));
}

bool Win32ProfileStore::WriteString(const std::u16string& file, const std::u16string& section,
                                    const std::u16string& key, const std::u16string& value) {
    if (TooLargeToRead(file)) return false;
    const bool written =
        WritePrivateProfileStringW(ToWide(section).c_str(), ToWide(key).c_str(),
                                   ToWide(value).c_str(), ToWide(file).c_str()) != FALSE;
    return RecordIfFailed(written, !written, "WritePrivateProfileStringW",
                          Quoted(section) + ", " + Quoted(key) + ", " + Quoted(file));
}

}  // namespace tonedeck
