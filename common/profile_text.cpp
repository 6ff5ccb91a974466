/*
 * Decodes a private-profile file's bytes by their byte-order mark into UTF-16 text and keeps each
 * character's byte position, so edits can be spliced back into the original bytes. Lines split on
 * CR, LF or CR LF, and headers are found by their brackets. Section and key names compare after
 * blanks are trimmed and case is folded by FoldCase. FindProfileEntry and ProfileSectionLines
 * search one section, IndexProfileText records the first key lines of every first section in one
 * pass, and all three ignore later sections that repeat a name.
 */
#include "common/profile_text.h"

#include <algorithm>
#include <initializer_list>

#include "common/text.h"

namespace tonedeck {

namespace {

constexpr std::size_t kBomBytes = 2;

// Upper case of the letters the simulated Windows folds in names.
char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
    if (c == 0xFF) return 0x178;
    // Example: 0x101 folds to 0x100, while in the odd-first run 0x13A folds to 0x139; 0x130,
    // 0x131, 0x138, 0x149 and 0x17F are left as they are.
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A: pairs, the upper case first, except in the two odd-first runs.
        bool oddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        bool isLower = oddFirst ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? char16_t(c - 1) : c;
    }
    // Greek small letters sit 0x20 above their capitals, except final sigma, which folds to
    // capital sigma just as 0x3C3 does.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return char16_t(c - 0x20);
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return char16_t(c - 0x25);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return char16_t(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
    return c;
}

bool IsBlankLine(std::u16string_view content) { return TrimBlanks(content).empty(); }

// The lines of `text`; CR, LF and CR LF each end a line.
template <typename Visit>
void ForEachLine(std::u16string_view text, Visit visit) {
    // A break ends its line but starts no empty one: "a\r\nb" gives two lines with next 3 and 4,
    // "a\n" gives one line, and empty text visits nothing. A visitor returning false stops the
    // walk.
    std::size_t pos = 0;
    while (pos < text.size()) {
        ProfileLine line;
        line.begin = pos;
        while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n') ++pos;
        line.end = pos;
        if (pos < text.size()) {
            pos += (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;
        }
        line.next = pos;
        if (!visit(line)) return;
    }
}

// The name inside "[...]" when the line is a section header.
std::optional<std::u16string_view> SectionName(std::u16string_view content) {
    content = TrimBlanks(content);
    if (content.empty() || content.front() != u'[') return std::nullopt;
    // The name runs to the last "]"; without one the line is no header at all.
    auto close = content.rfind(u']');
    if (close == std::u16string_view::npos) return std::nullopt;
    // " [ Audio ] x" gives "Audio", "[a]b]" gives "a]b", and "[]" gives an empty name that still
    // counts as a header.
    return TrimBlanks(content.substr(1, close - 1));
}

}  // namespace

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> mark) {
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// Length of the well-formed UTF-8 sequence at `at` in the Basic Multilingual Plane, 0 if none.
std::size_t Utf8SequenceLength(const std::vector<uint8_t>& bytes, std::size_t at, char16_t& c) {
    const uint8_t lead = bytes[at];
    auto continuation = [&](std::size_t i) {
        return at + i < bytes.size() && (bytes[at + i] & 0xC0) == 0x80;
    };
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF && continuation(1)) {
        c = char16_t(((lead & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF && continuation(1) && continuation(2)) {
        const unsigned value =
            ((lead & 0x0F) << 12) | ((bytes[at + 1] & 0x3F) << 6) | (bytes[at + 2] & 0x3F);
        // Overlong three-byte forms and surrogate halves are refused; E2 82 AC gives 0x20AC in
        // three bytes.
        if (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        c = char16_t(value);
        return 3;
    }
    // Four-byte leads and stray continuation bytes return 0, so the caller reads each such byte
    // alone.
    return 0;
}

}  // namespace

ProfileText ProfileText::Decode(const std::vector<uint8_t>& bytes, ProfileMarks marks) {
    ProfileText result;
    const bool allMarks = marks == ProfileMarks::All;
    // A big-endian mark counts only with ProfileMarks::All. With Utf16LeOnly such a file, like a
    // UTF-8 one, decodes as 8-bit text with its mark bytes included.
    if (StartsWith(bytes, {0xFF, 0xFE}) || (allMarks && StartsWith(bytes, {0xFE, 0xFF}))) {
        const bool little = bytes[0] == 0xFF;
        result.encoding = little ? ProfileEncoding::Utf16Le : ProfileEncoding::Utf16Be;
        result.markBytes_ = kBomBytes;
        // A trailing odd byte is left undecoded.
        for (std::size_t i = kBomBytes; i + 1 < bytes.size(); i += 2) {
            result.text.push_back(little ? char16_t(bytes[i] | (bytes[i + 1] << 8))
                                         : char16_t((bytes[i] << 8) | bytes[i + 1]));
        }
    } else if (allMarks && StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        // A byte that is no UTF-8 is read as one 8-bit character, so a damaged file still
        // shows its good lines and every character keeps its place in the bytes.
        result.encoding = ProfileEncoding::Utf8;
        result.markBytes_ = 3;
        std::size_t at = result.markBytes_;
        while (at < bytes.size()) {
            char16_t c = 0;
            std::size_t length = Utf8SequenceLength(bytes, at, c);
            if (length == 0) {
                c = AnsiToU16(std::string_view(reinterpret_cast<const char*>(&bytes[at]), 1))[0];
                length = 1;
            }
            result.byteAt_.push_back(at);
            result.text.push_back(c);
            at += length;
        }
        // The last entry is the position after the final byte, so ByteOffset(text.size()) lands at
        // the file's end.
        result.byteAt_.push_back(at);
    } else {
        // No mark is skipped here: markBytes_ stays 0, and character i is byte i.
        result.text =
            AnsiToU16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return result;
}

std::size_t ProfileText::ByteOffset(std::size_t offset) const {
    // Offsets past the end clamp to the last entry, which is the end of the file.
    if (!byteAt_.empty()) return byteAt_[std::min(offset, byteAt_.size() - 1)];
    const bool wide = encoding == ProfileEncoding::Utf16Le || encoding == ProfileEncoding::Utf16Be;
    // Example: in UTF-16 with its two-byte mark, character 3 starts at byte 2 + 6 = 8.
    return wide ? markBytes_ + 2 * offset : offset;
}

std::vector<uint8_t> ProfileText::Encode(std::u16string_view piece) const {
    std::vector<uint8_t> out;
    switch (encoding) {
        case ProfileEncoding::Utf16Le:
        case ProfileEncoding::Utf16Be:
            for (char16_t c : piece) {
                const uint8_t low = uint8_t(c & 0xFF), high = uint8_t(c >> 8);
                out.push_back(encoding == ProfileEncoding::Utf16Le ? low : high);
                out.push_back(encoding == ProfileEncoding::Utf16Le ? high : low);
            }
            break;
        case ProfileEncoding::Utf8: {
            const std::string utf8 = U16ToUtf8(piece);
            out.assign(utf8.begin(), utf8.end());
            break;
        }
        case ProfileEncoding::Ansi: {
            const std::string ansi = U16ToAnsi(piece);
            out.assign(ansi.begin(), ansi.end());
            break;
        }
    }
    return out;
}

std::u16string ProfileText::LineBreak() const {
    // Only the first break decides: "a\rb\r\n" reports a lone CR.
    auto pos = text.find_first_of(u"\r\n");
    if (pos == std::u16string::npos) return u"\r\n";
    if (text[pos] == u'\n') return u"\n";
    return (pos + 1 < text.size() && text[pos + 1] == u'\n') ? u"\r\n" : u"\r";
}

char16_t FoldNameCase(char16_t c) { return FoldCase(c); }

bool ProfileNamesEqual(std::u16string_view a, std::u16string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    // Lengths compare after trimming, so " Audio" and "AUDIO " are equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

std::u16string ProfileNameKey(std::u16string_view name) {
    std::u16string key(TrimBlanks(name));
    for (char16_t& c : key) c = FoldCase(c);
    return key;
}

ProfileIndex IndexProfileText(std::u16string_view text) {
    ProfileIndex index;
    // Points at the current section's key map. It is null before the first header and inside a
    // repeated section, so lines there are skipped.
    std::map<std::u16string, ProfileIndexedKey>* keys = nullptr;
    ForEachLine(text, [&](const ProfileLine& line) {
        auto content = text.substr(line.begin, line.end - line.begin);
        if (auto name = SectionName(content)) {
            // A later section of the same name is never looked at.
            auto [section, first] = index.try_emplace(ProfileNameKey(*name));
            keys = first ? &section->second : nullptr;
            return true;
        }
        if (!keys || IsBlankLine(content)) return true;
        const auto equals = content.find(u'=');
        ProfileIndexedKey found;
        if (equals != std::u16string_view::npos) {
            // Example: "k = v " starting at offset 10 has equals 2 and one leading blank in the
            // value, so valueBegin is 10 + 2 + 1 + 1 = 14 and valueLength is 1.
            const auto raw = content.substr(equals + 1);
            const auto value = TrimBlanks(raw);
            found = {true, line.begin + equals + 1 + (value.data() - raw.data()), value.size()};
        }
        // A line without "=" is keyed by its whole text with hasEquals false; try_emplace keeps
        // the first line of each key.
        keys->try_emplace(ProfileNameKey(content.substr(0, equals)), found);
        return true;
    });
    return index;
}

std::optional<ProfileSectionMatch> FindProfileEntry(std::u16string_view text,
                                                    std::u16string_view section,
                                                    std::u16string_view key) {
    std::optional<ProfileSectionMatch> match;
    ForEachLine(text, [&](const ProfileLine& line) {
        auto content = text.substr(line.begin, line.end - line.begin);
        if (auto name = SectionName(content)) {
            if (match) return false;  // a later section of the same name is never looked at
            // A matching header starts lastFilled at the header itself, so a key added to an empty
            // section goes right after it.
            if (ProfileNamesEqual(*name, section)) match = ProfileSectionMatch{line, line, {}};
            return true;
        }
        if (!match || IsBlankLine(content)) return true;
        // Updated on each non-blank line of the section before the key check, so it reaches the
        // section's end even after the key was found.
        match->lastFilled = line;
        if (match->key) return true;
        auto equals = content.find(u'=');
        // With no "=" the whole line is compared as the key name.
        if (!ProfileNamesEqual(content.substr(0, equals), key)) return true;
        ProfileKeyMatch found{line, equals != std::u16string_view::npos, 0, {}};
        if (found.hasEquals) {
            found.valueBegin = line.begin + equals + 1;
            found.value = TrimBlanks(content.substr(equals + 1));
        }
        match->key = found;
        return true;
    });
    return match;
}

std::vector<NumberedProfileLine> ProfileSectionLines(std::u16string_view text,
                                                     std::u16string_view section) {
    std::vector<NumberedProfileLine> lines;
    bool inSection = false;
    // number counts every line of the file, headers and blank lines included, so it gives a line's
    // place in the whole file.
    int number = 0;
    ForEachLine(text, [&](const ProfileLine& line) {
        ++number;
        auto content = text.substr(line.begin, line.end - line.begin);
        if (auto name = SectionName(content)) {
            if (inSection) return false;
            inSection = ProfileNamesEqual(*name, section);
            return true;
        }
        // Blank lines are kept here, unlike in the searches above.
        if (inSection) lines.push_back({number, content});
        return true;
    });
    return lines;
}

std::u16string_view UnquoteProfileValue(std::u16string_view trimmedValue) {
    // "'x'" gives x, while "\"x'" and a lone quote stay as they are.
    if (trimmedValue.size() >= 2 &&
        (trimmedValue.front() == u'"' || trimmedValue.front() == u'\'') &&
        trimmedValue.back() == trimmedValue.front()) {
        return trimmedValue.substr(1, trimmedValue.size() - 2);
    }
    return trimmedValue;
}

}  // namespace tonedeck
