#include "platform/sim/emulated_profile_store.h"

#include "common/profile_document.h"
#include "common/text.h"

namespace tonedeck {

namespace {

std::u16string_view TrimTrailingSpaces(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

std::u16string CutToBuffer(std::u16string_view text, std::size_t bufferChars) {
    return std::u16string(text.substr(0, bufferChars - 1));
}

}  // namespace

const ProfileDocument* EmulatedProfileStore::Document(const std::u16string& file) {
    std::vector<uint8_t> bytes;
    if (files_.ReadWholeFile(file, bytes) != FileReadStatus::Ok) {
        documents_.erase(file);
        return nullptr;
    }
    auto cached = documents_.find(file);
    if (cached != documents_.end() && cached->second.Bytes() == bytes) return &cached->second;
    return &documents_.insert_or_assign(file, ProfileDocument(std::move(bytes))).first->second;
}

std::u16string EmulatedProfileStore::GetString(const std::u16string& file,
                                               const std::u16string& section,
                                               const std::u16string& key,
                                               const std::u16string& defaultValue,
                                               std::size_t bufferChars) {
    if (bufferChars == 0) return {};
    if (const ProfileDocument* document = Document(file)) {
        // A key line without "=" has no value: the default stands in for it.
        if (auto value = document->Value(section, key)) return CutToBuffer(*value, bufferChars);
    }
    // The default is handed out as given, less its trailing spaces (tabs stay).
    return CutToBuffer(TrimTrailingSpaces(defaultValue), bufferChars);
}

bool EmulatedProfileStore::WriteString(const std::u16string& file, const std::u16string& section,
                                       const std::u16string& key, const std::u16string& value) {
    std::vector<uint8_t> bytes;
    auto status = files_.ReadWholeFile(file, bytes);
    if (status != FileReadStatus::Ok) {
        // Only a file that is not there starts empty; one that cannot be read is left alone.
        if (status != FileReadStatus::OpenFailed || files_.FileExists(file)) return false;
        bytes.clear();
    }
    ProfileDocument document(std::move(bytes));
    document.Set(section, key, value);
    return files_.WriteWholeFile(file, document.Bytes());
}

}  // namespace tonedeck
