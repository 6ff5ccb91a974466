/*
 * Declares the Win32 ProfileStore that reads and writes single keys in private-profile files.
 */
#pragma once
// ProfileStore on the real private-profile functions.

#include "ports/profile_store.h"

namespace tonedeck {

class Win32ProfileStore : public ProfileStore {
  public:
    // bufferChars limits the text returned; a file over the size cap yields the default cut to
    // bufferChars - 1 characters.
    std::u16string GetString(const std::u16string& file, const std::u16string& section,
                             const std::u16string& key, const std::u16string& defaultValue,
                             std::size_t bufferChars) override;
    bool WriteString(const std::u16string& file, const std::u16string& section,
                     const std::u16string& key, const std::u16string& value) override;
};

}  // namespace tonedeck
