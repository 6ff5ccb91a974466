#pragma once
// One private-profile file held in memory: read as the private-profile functions read it and
// changed as they change it (only the text an edit must touch, every other byte kept), so a
// file can be read once, changed in full and written back in one piece.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile_text.h"

namespace tonedeck {

class ProfileDocument {
  public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::vector<uint8_t> bytes,
                             ProfileMarks marks = ProfileMarks::Utf16LeOnly);

    // What GetPrivateProfileStringW hands out for the key (blanks and one pair of quotes
    // removed); nullopt when the first section of that name has no such key with a "=".
    std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;
    // As WritePrivateProfileStringW: the value replaced in place, or the key appended to the
    // first section of that name, or a new section at the end.
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // As WritePrivateProfileStringW with no value: the key's first line leaves the file. False
    // when there was no such key.
    bool Remove(std::u16string_view section, std::u16string_view key);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const ProfileText& Text() const { return decoded_; }

  private:
    void Splice(std::size_t from, std::size_t to, std::u16string_view piece);

    std::vector<uint8_t> bytes_;
    ProfileMarks marks_ = ProfileMarks::Utf16LeOnly;
    ProfileText decoded_;
    // Built at the first Value, so a file read key by key is searched once.
    mutable std::optional<ProfileIndex> index_;
};

}  // namespace tonedeck
