/*
 * Keeps a file's raw bytes and their decoded text side by side. Reads go through an index of the
 * text that is built when first needed. Each edit becomes a splice of re-encoded bytes; after it
 * the text is decoded again and the index is dropped. Set and Remove find lines with
 * FindProfileEntry on the current text, so their offsets always refer to the bytes last decoded.
 */
#include "common/profile_document.h"

#include <algorithm>

#include "common/text.h"

namespace tonedeck {

namespace {

std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

std::u16string_view TrimLeadingBlanks(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

ProfileDocument::ProfileDocument(std::vector<uint8_t> bytes, ProfileMarks marks)
    : bytes_(std::move(bytes)), marks_(marks), decoded_(ProfileText::Decode(bytes_, marks)) {}

std::optional<std::u16string> ProfileDocument::Value(std::u16string_view section,
                                                     std::u16string_view key) const {
    // The index describes decoded_ as it stands now; Splice resets it, so a lookup after an edit
    // rebuilds it.
    if (!index_) index_ = IndexProfileText(decoded_.text);
    const auto keys = index_->find(ProfileNameKey(section));
    if (keys == index_->end()) return std::nullopt;
    const auto found = keys->second.find(ProfileNameKey(key));
    // A key line without "=" reads as absent, and so does a key that appears only in a later
    // section of the same name.
    if (found == keys->second.end() || !found->second.hasEquals) return std::nullopt;
    return std::u16string(
        UnquoteProfileValue(std::u16string_view(decoded_.text)
                                .substr(found->second.valueBegin, found->second.valueLength)));
}

void ProfileDocument::Splice(std::size_t from, std::size_t to, std::u16string_view piece) {
    // Character offsets become byte offsets through the file's encoding, so every byte outside
    // [from, to) is copied unchanged; min keeps the cut inside the buffer.
    const std::size_t fromByte = std::min(decoded_.ByteOffset(from), bytes_.size());
    const std::size_t toByte = std::min(decoded_.ByteOffset(to), bytes_.size());
    std::vector<uint8_t> out(bytes_.begin(), bytes_.begin() + fromByte);
    const auto encoded = decoded_.Encode(piece);
    out.insert(out.end(), encoded.begin(), encoded.end());
    out.insert(out.end(), bytes_.begin() + toByte, bytes_.end());
    bytes_ = std::move(out);
    // Decoding again, rather than patching decoded_, keeps the character-to-byte map in step with
    // the new bytes.
    decoded_ = ProfileText::Decode(bytes_, marks_);
    index_.reset();
}

void ProfileDocument::Set(std::u16string_view section, std::u16string_view key,
                          std::u16string_view value) {
    const std::u16string& text = decoded_.text;
    const std::u16string lineBreak = decoded_.LineBreak();
    const auto written = TrimLeadingBlanks(value);
    const auto entry = FindProfileEntry(text, section, key);

    if (entry && entry->key) {
        const auto& found = *entry->key;
        if (found.hasEquals) {
            // Everything after "=" up to the line break is replaced, blanks included: "Volume = 5
            // " set to "7" becomes "Volume =7".
            Splice(found.valueBegin, found.line.end, written);
        } else {
            const auto name = TrimTrailingBlanks(std::u16string_view(text).substr(
                found.line.begin, found.line.end - found.line.begin));
            // "Volume  " set to "7" becomes "Volume=7"; the line break stays because line.end
            // stops before it.
            Splice(found.line.begin + name.size(), found.line.end, u"=" + std::u16string(written));
        }
        return;
    }
    std::u16string piece;
    std::size_t at = text.size();
    if (entry) {
        // The new key goes after the section's last non-blank line, so blank lines that separate
        // it from the next section stay below the new key.
        at = entry->lastFilled.next;
    } else {
        piece = u"[" + std::u16string(section) + u"]" + lineBreak;
    }
    // Example: the text "[A]\r\nx=1", which has no final break, gets "\r\n[B]\r\nk=v\r\n" appended
    // for Set("B", "k", "v").
    const bool lineOpen = at > 0 && text[at - 1] != u'\n' && text[at - 1] != u'\r';
    if (lineOpen) piece.insert(0, lineBreak);
    piece += std::u16string(key) + u"=" + std::u16string(written) + lineBreak;
    Splice(at, at, piece);
}

bool ProfileDocument::Remove(std::u16string_view section, std::u16string_view key) {
    const auto entry = FindProfileEntry(decoded_.text, section, key);
    if (!entry || !entry->key) return false;
    // The cut runs up to line.next, so the line break leaves together with the line.
    Splice(entry->key->line.begin, entry->key->line.next, u"");
    return true;
}

}  // namespace tonedeck
