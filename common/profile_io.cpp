/*
 * Wraps ProfileStore reads and writes with 0/1 status codes and fixed buffer sizes.
 */
#include "common/profile_io.h"

namespace tonedeck {

int ReadProfileString(ProfileStore& store, const std::u16string& file,
                      const std::u16string& section, const std::u16string& key,
                      std::u16string& value) {
    // With an empty default, a missing key and a key with an empty value look the same, and both
    // leave value as it was.
    auto read = store.GetString(file, section, key, u"", kProfileValueChars);
    if (read.empty()) return 1;
    value = std::move(read);
    return 0;
}

int ReadProfileStringToBuffer(ProfileStore& store, const std::u16string& file,
                              const std::u16string& section, const std::u16string& key,
                              std::u16string& value) {
    // The result is assigned even when empty, so a missing key clears the caller's previous value.
    value = store.GetString(file, section, key, u"", kProfileBufferChars);
    return 0;
}

int WriteProfileString(ProfileStore& store, const std::u16string& file,
                       const std::u16string& section, const std::u16string& key,
                       const std::u16string& value) {
    return store.WriteString(file, section, key, value) ? 0 : 1;
}

}  // namespace tonedeck
