/*
 * Reads, writes and merges the record of what the installer placed in its install folder. Parsing
 * keeps only plain relative names and merges them into an empty list, so duplicates collapse and
 * both parts come out sorted. Saving formats the list and writes it through WriteUserFile.
 * RelativeToFolder turns a full path into the relative form the list stores.
 */
#include "setup/installed_list.h"

#include <algorithm>
#include <set>

#include "common/plain_name.h"
#include "common/text.h"
#include "common/user_file.h"

namespace tonedeck {

namespace {

// The UTF-8 byte order mark, written at the start of every list and removed on read when present.
constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

std::u16string WithoutFinalBackslash(std::u16string path) {
    while (!path.empty() && path.back() == u'\\') path.pop_back();
    return path;
}

void AddMissing(std::vector<std::u16string>& names, const std::vector<std::u16string>& more) {
    std::set<std::u16string> known;
    // Names are compared in ASCII uppercase, and the first spelling seen is the one kept.
    for (const auto& name : names) known.insert(AsciiUpper(name));
    for (const auto& name : more) {
        if (known.insert(AsciiUpper(name)).second) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return AsciiUpper(a) < AsciiUpper(b);
    });
}

}  // namespace

std::vector<uint8_t> FormatInstalledList(const InstalledList& list) {
    std::string text(std::begin(kUtf8Mark), std::end(kUtf8Mark));
    // Folders come first and carry the backslash that marks them on read; every line ends in CR
    // LF.
    for (const auto& folder : list.folders) text += U16ToUtf8(folder) + "\\\r\n";
    for (const auto& file : list.files) text += U16ToUtf8(file) + "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

InstalledList ParseInstalledList(std::span<const uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    if (text.starts_with(std::string(std::begin(kUtf8Mark), std::end(kUtf8Mark)))) {
        text.erase(0, sizeof(kUtf8Mark));
    }
    InstalledList raw;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line with no newline is still read, and a CR before a newline is dropped.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::u16string name = Utf8ToU16(line);
        const bool folder = !name.empty() && name.back() == u'\\';
        const std::u16string plain = folder ? name.substr(0, name.size() - 1) : name;
        if (!IsPlainRelativePath(plain)) continue;
        (folder ? raw.folders : raw.files).push_back(plain);
    }
    InstalledList list;
    MergeInstalledList(list, raw);
    return list;
}

void MergeInstalledList(InstalledList& list, const InstalledList& more) {
    AddMissing(list.files, more.files);
    AddMissing(list.folders, more.folders);
}

std::optional<InstalledList> ReadInstalledList(FileSystem& files,
                                               const std::u16string& installFolder) {
    const UserFileRead read = ReadUserFile(files, installFolder + kInstalledListFileName);
    // An unreadable file and an empty one both give nothing.
    if (read.status != FileReadStatus::Ok || read.bytes.empty()) return std::nullopt;
    return ParseInstalledList(read.bytes);
}

bool SaveInstalledList(FileSystem& files, const std::u16string& installFolder,
                       const InstalledList& list) {
    const std::u16string path = installFolder + kInstalledListFileName;
    // A truthy result from WriteUserFile means the write failed; the backup is then left in place.
    if (WriteUserFile(files, path, FormatInstalledList(list))) return false;
    // The earlier list is kept only for a save cut short; once the new one stands it would be
    // one more file to leave behind.
    files.DiscardFile(BackupPathOf(path));
    return true;
}

std::vector<std::u16string> InstalledListFiles(const std::u16string& installFolder) {
    const std::u16string path = installFolder + kInstalledListFileName;
    // A cut-short save leaves its temporary file.
    return {path, BackupPathOf(path), TemporaryPathOf(path)};
}

std::optional<std::u16string> RelativeToFolder(const std::u16string& installFolder,
                                               const std::u16string& path) {
    const std::u16string base = WithoutFinalBackslash(installFolder) + u"\\";
    if (path.size() <= base.size() || AsciiUpper(path.substr(0, base.size())) != AsciiUpper(base)) {
        return std::nullopt;
    }
    const std::u16string relative = WithoutFinalBackslash(path.substr(base.size()));
    if (!IsPlainRelativePath(relative)) return std::nullopt;
    return relative;
}

}  // namespace tonedeck
