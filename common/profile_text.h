#pragma once
// The text of one private-profile file, decoded as Windows decodes it, and where a section or
// key lives in it. Offsets are in characters of `text`; each maps to one fixed byte position,
// so an edit can be spliced into the original bytes without touching the rest.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonedeck {

enum class ProfileEncoding { Ansi, Utf16Le, Utf8, Utf16Be };

// Which byte-order marks a reader knows. The private-profile functions know only UTF-16LE's;
// the program's own files are also read after an editor saved them with another mark.
enum class ProfileMarks { Utf16LeOnly, All };

struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::u16string text;

    static ProfileText Decode(const std::vector<uint8_t>& bytes,
                              ProfileMarks marks = ProfileMarks::Utf16LeOnly);
    // Byte position in the original file of character `offset` of `text`.
    std::size_t ByteOffset(std::size_t offset) const;
    std::vector<uint8_t> Encode(std::u16string_view piece) const;
    // The line break the file already uses, CR LF when it has none.
    std::u16string LineBreak() const;

  private:
    // Byte position of every character, and one past the last; empty when positions are
    // linear (8-bit text and UTF-16).
    std::vector<std::size_t> byteAt_;
    std::size_t markBytes_ = 0;
};

// The upper case of a letter as names fold it (ASCII, Latin-1, Latin Extended-A, Greek,
// Cyrillic); any other character as it is.
char16_t FoldNameCase(char16_t c);

// Names compare after trimming blanks, folding case in ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic.
bool ProfileNamesEqual(std::u16string_view a, std::u16string_view b);
// The name as ProfileNamesEqual compares it: two names are equal when their keys are.
std::u16string ProfileNameKey(std::u16string_view name);

struct ProfileLine {
    std::size_t begin = 0;  // first character
    std::size_t end = 0;    // one past the last character before the line break
    std::size_t next = 0;   // start of the following line
};

struct ProfileKeyMatch {
    ProfileLine line;
    bool hasEquals = false;
    std::size_t valueBegin = 0;  // just after the "=" (when hasEquals)
    std::u16string_view value;   // trimmed, still quoted
};

struct ProfileSectionMatch {
    ProfileLine header;
    // End of the section's last non-blank line (header included), with its line break.
    ProfileLine lastFilled;
    std::optional<ProfileKeyMatch> key;
};

// The first section named `section` and the first line in it whose key is `key`.
std::optional<ProfileSectionMatch> FindProfileEntry(std::u16string_view text,
                                                    std::u16string_view section,
                                                    std::u16string_view key);

// Where the first key line of each key of each first section of a name stands, as
// FindProfileEntry would find it: a whole file's keys found in one pass.
struct ProfileIndexedKey {
    bool hasEquals = false;
    std::size_t valueBegin = 0;  // trimmed, still quoted value (when hasEquals)
    std::size_t valueLength = 0;
};
using ProfileIndex = std::map<std::u16string, std::map<std::u16string, ProfileIndexedKey>>;
// Sections and keys by their ProfileNameKey.
ProfileIndex IndexProfileText(std::u16string_view text);

// One line of a section as the private-profile functions split the file, numbered from 1.
struct NumberedProfileLine {
    int number = 0;
    std::u16string_view content;  // without its line break
};

// The lines of the first section named `section`, from the one after its header to the next
// header; empty when there is no such section.
std::vector<NumberedProfileLine> ProfileSectionLines(std::u16string_view text,
                                                     std::u16string_view section);

// A value as the reader hands it out: one pair of matching quotes removed.
std::u16string_view UnquoteProfileValue(std::u16string_view trimmedValue);

}  // namespace tonedeck
