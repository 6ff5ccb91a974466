/*
 * Keeps files and folders in ordered containers keyed by a normalized path, so every lookup
 * ignores case and separator style. Changing calls go through WriteRefusal, which checks for bad
 * characters, a missing parent, read-only marks and writing over a folder. They also go through
 * StepSurvives, which counts writes and renames and can cut power partway, leaving a truncated
 * file and throwing SimPowerCut. Folder capacity limits apply to file writes. Original spellings
 * are stored apart from the keys so that ListFolder can show names as first written.
 */
#include "platform/sim/sim_file_system.h"

#include "common/text.h"

namespace tonedeck {

// Example: "C:/DATA/" becomes "C:\DATA". "C:\" keeps its backslash because trimming stops at three
// characters, so a drive root stays distinct from "C:".
std::u16string SimFileSystem::Key(const std::u16string& path) {
    std::u16string key = AsciiUpper(path);
    for (auto& c : key) {
        if (c == u'/') c = u'\\';
    }
    while (key.size() > 3 && key.back() == u'\\') key.pop_back();
    return key;
}

// Example: "C:\A\B" gives "C:\A", and "C:\A" gives "C:", two characters, which callers treat as a
// drive that needs no folder entry. A key with no backslash gives an empty string.
std::u16string SimFileSystem::Parent(const std::u16string& key) {
    auto slash = key.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : key.substr(0, slash);
}

// A backslash must follow the prefix, so "C:\AB" is not below "C:\A" even though it starts with
// it.
bool SimFileSystem::Below(const std::u16string& key, const std::u16string& folder) {
    return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
           key[folder.size()] == u'\\';
}

bool SimFileSystem::WritesBlocked(const std::u16string& key) const {
    if (readOnlyFiles_.count(key)) return true;
    for (const auto& folder : readOnly_) {
        if (Below(key, folder)) return true;
    }
    return false;
}

// Each limited folder containing the key is checked, nested ones too. The file's own current bytes
// are left out because newSize replaces them. Example: capacity 10 and 6 bytes elsewhere: newSize
// 5 gives 11 > 10 and is refused, while 4 passes.
bool SimFileSystem::ExceedsLimit(const std::u16string& key, std::size_t newSize) const {
    for (const auto& [folder, capacity] : limits_) {
        if (!Below(key, folder)) continue;
        std::size_t others = 0;
        for (const auto& [file, bytes] : files_) {
            if (file != key && Below(file, folder)) others += bytes.size();
        }
        if (others + newSize > capacity) return true;
    }
    return false;
}

std::size_t SimFileSystem::BytesBelow(const std::u16string& folder) const {
    const auto key = Key(folder);
    std::size_t total = 0;
    for (const auto& [file, bytes] : files_) {
        if (Below(file, key)) total += bytes.size();
    }
    return total;
}

void SimFileSystem::LimitFolder(const std::u16string& folder, std::size_t capacity) {
    limits_[Key(folder)] = capacity;
}

FileReadStatus SimFileSystem::ReadFileUpTo(const std::u16string& path, std::vector<uint8_t>& bytes,
                                           uint64_t maxBytes) {
    auto key = Key(path);
    // An injected fault wins even over a missing file.
    if (auto fault = readFaults_.find(key); fault != readFaults_.end()) return fault->second;
    auto found = files_.find(key);
    if (found == files_.end()) return FileReadStatus::OpenFailed;
    // A declared size overrides the stored length, and maxBytes is compared with it. Declaring
    // 1000 for a 3-byte file reads the 3 bytes then 997 zeros, because resize pads with zeros. The
    // max_size check keeps the later cast from truncating.
    const auto declared = declaredSizes_.find(key);
    const uint64_t size =
        declared != declaredSizes_.end() ? declared->second : found->second.size();
    if (size > maxBytes || size > bytes.max_size()) return FileReadStatus::TooLarge;
    bytes = found->second;
    bytes.resize(static_cast<std::size_t>(size));
    return FileReadStatus::Ok;
}

namespace {

constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorInvalidName = 123;

// Any code other than the four named ones gets the invalid-name text.
FileError Error(uint32_t code) {
    switch (code) {
        case kErrorFileNotFound:
            return {code, u"The system cannot find the file specified."};
        case kErrorPathNotFound:
            return {code, u"The system cannot find the path specified."};
        case kErrorAccessDenied:
            return {code, u"Access is denied."};
        case kErrorDiskFull:
            return {code, u"There is not enough space on the disk."};
        default:
            return {code, u"The filename, directory name, or volume label syntax is incorrect."};
    }
}

// Windows refuses these characters in a file or folder name (a drive's colon aside).
bool ValidName(const std::u16string& key) {
    // Runs on the whole key, so backslashes pass, and a colon is allowed only at index 1: "C:\A"
    // is fine, "C:\A:B" fails.
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char16_t c = key[i];
        if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'?' ||
            c == u'*' || (c == u':' && i != 1)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A parent of two characters or fewer ("C:", or none) is taken to exist; any longer parent must be
// a created folder.
std::optional<FileError> SimFileSystem::WriteRefusal(const std::u16string& key) const {
    if (!ValidName(key)) return Error(kErrorInvalidName);
    auto parent = Parent(key);
    if (!parent.empty() && parent.size() > 2 && !directories_.count(parent)) {
        return Error(kErrorPathNotFound);
    }
    if (WritesBlocked(key) || directories_.count(key)) return Error(kErrorAccessDenied);
    return std::nullopt;
}

// With 0 planned, every step survives. CutPowerAtStep(3) lets two steps pass and fails the third,
// after which the counter is 0 again and later steps survive.
bool SimFileSystem::StepSurvives() {
    ++stepsTaken_;
    if (stepsToPowerCut_ == 0) return true;
    return --stepsToPowerCut_ != 0;
}

bool SimFileSystem::WriteWholeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    auto key = Key(path);
    if (WriteRefusal(key)) return false;
    // The limit is checked before the step is counted, so a write refused for space is not a step
    // and cannot be where the power is cut.
    if (ExceedsLimit(key, bytes.size())) return false;
    if (!StepSurvives()) {
        // files_[key] creates the entry if it is new, so a cut leaves a half-length file even
        // where none existed.
        files_[key].assign(bytes.begin(), bytes.begin() + bytes.size() / 2);
        throw SimPowerCut{};
    }
    files_[key] = bytes;
    declaredSizes_.erase(key);
    return true;
}

std::optional<FileError> SimFileSystem::WriteFileThrough(const std::u16string& path,
                                                         const std::vector<uint8_t>& bytes) {
    auto key = Key(path);
    if (auto refusal = WriteRefusal(key)) return refusal;
    // Unlike WriteWholeFile, the entry exists (empty if new) and the step is counted before any
    // limit check.
    RememberSpelling(path);
    declaredSizes_.erase(key);
    auto& stored = files_[key];
    if (!StepSurvives()) {
        stored.assign(bytes.begin(), bytes.begin() + bytes.size() / 2);
        throw SimPowerCut{};
    }
    // A full disk takes what still fits and then refuses the rest.
    std::size_t fits = bytes.size();
    while (fits > 0 && ExceedsLimit(key, fits)) fits /= 2;
    stored.assign(bytes.begin(), bytes.begin() + fits);
    if (fits < bytes.size()) return Error(kErrorDiskFull);
    return std::nullopt;
}

std::optional<FileError> SimFileSystem::SwapInFile(const std::u16string& target,
                                                   const std::u16string& replacement,
                                                   const std::u16string& backup) {
    const auto targetKey = Key(target), replacementKey = Key(replacement), backupKey = Key(backup);
    if (!files_.count(replacementKey)) return Error(kErrorFileNotFound);
    if (auto refusal = WriteRefusal(targetKey)) return refusal;
    if (!backup.empty()) {
        if (auto refusal = WriteRefusal(backupKey)) return refusal;
    }
    // Two steps when the target exists, one when it does not. A cut at the first changes nothing.
    // A cut at the second leaves the target gone, with its old bytes in the backup, or lost if the
    // backup name is empty.
    if (files_.count(targetKey)) {
        if (!StepSurvives()) throw SimPowerCut{};
        if (!backup.empty()) {
            files_[backupKey] = std::move(files_[targetKey]);
            RememberSpelling(backup);
        }
        files_.erase(targetKey);
        // The target's declared size follows its bytes to the backup; any stale declared size on
        // the backup is dropped first.
        auto declared = declaredSizes_.extract(targetKey);
        if (!backup.empty()) {
            declaredSizes_.erase(backupKey);
            if (declared) declaredSizes_[backupKey] = declared.mapped();
        }
    }
    if (!StepSurvives()) throw SimPowerCut{};
    files_[targetKey] = std::move(files_[replacementKey]);
    files_.erase(replacementKey);
    // The target ends with the replacement's real length.
    declaredSizes_.erase(targetKey);
    RememberSpelling(target);
    return std::nullopt;
}

// A missing file counts as discarded. Only an existing file that is read-only or sits under a
// read-only folder refuses.
bool SimFileSystem::DiscardFile(const std::u16string& path) {
    const auto key = Key(path);
    if (files_.count(key) && WritesBlocked(key)) return false;
    files_.erase(key);
    declaredSizes_.erase(key);
    return true;
}

bool SimFileSystem::FileExists(const std::u16string& path) { return files_.count(Key(path)) > 0; }

bool SimFileSystem::DirectoryExists(const std::u16string& path) {
    auto key = Key(path);
    // A bare two-character drive key such as "C:" always exists, even with no folders created.
    return directories_.count(key) > 0 || (key.size() == 2 && key[1] == u':');
}

bool SimFileSystem::CreateFolder(const std::u16string& path) {
    auto key = Key(path);
    // Returns true for an existing folder even under a read-only folder, since this check comes
    // first. Parents are not made, so each level needs its own call unless its parent is a drive.
    if (directories_.count(key)) return true;
    if (files_.count(key) || WritesBlocked(key)) return false;
    auto parent = Parent(key);
    if (parent.size() > 2 && !directories_.count(parent)) return false;
    directories_.insert(key);
    RememberSpelling(path);
    return true;
}

// Creates every missing ancestor above the drive and skips refusals, limits, read-only marks and
// power-cut steps.
void SimFileSystem::PutFile(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    auto key = Key(path);
    for (auto parent = Parent(key); parent.size() > 2; parent = Parent(parent)) {
        directories_.insert(parent);
    }
    files_[key] = bytes;
    RememberSpelling(path);
}

void SimFileSystem::PutFile(const std::u16string& path, const std::string& bytes) {
    PutFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// No checks at all; SimFileRemoval applies its own rules before calling this.
void SimFileSystem::RemoveFile(const std::u16string& path) {
    files_.erase(Key(path));
    declaredSizes_.erase(Key(path));
}

bool SimFileSystem::RemoveEmptyFolder(const std::u16string& path) {
    const auto key = Key(path);
    if (!directories_.count(key) || WritesBlocked(key)) return false;
    const auto inside = [&key](const std::u16string& other) {
        return other.size() > key.size() && other.compare(0, key.size(), key) == 0 &&
               other[key.size()] == u'\\';
    };
    // A folder holding only subfolders counts as not empty either.
    for (const auto& [file, bytes] : files_) {
        if (inside(file)) return false;
    }
    for (const auto& folder : directories_) {
        if (inside(folder)) return false;
    }
    directories_.erase(key);
    return true;
}

std::vector<uint8_t> SimFileSystem::FileBytes(const std::u16string& path) const {
    auto found = files_.find(Key(path));
    return found == files_.end() ? std::vector<uint8_t>() : found->second;
}

void SimFileSystem::FailReads(const std::u16string& path, FileReadStatus status) {
    readFaults_[Key(path)] = status;
}

void SimFileSystem::MakeReadOnly(const std::u16string& folder) { readOnly_.insert(Key(folder)); }

// Records the path and each ancestor down to the first folder after the drive, keeping the first
// spelling ever seen. So "C:\Data\a.txt" then "C:\DATA\b.txt" lists the folder as "Data". The
// drive itself is not recorded.
void SimFileSystem::RememberSpelling(const std::u16string& path) {
    std::u16string spelled = path;
    for (auto& c : spelled) {
        if (c == u'/') c = u'\\';
    }
    // A folder made as "X\" is listed as "X", as Windows lists it.
    while (spelled.size() > 3 && spelled.back() == u'\\') spelled.pop_back();
    while (!spelled.empty()) {
        auto key = Key(spelled);
        spelling_.try_emplace(key, spelled);
        auto slash = spelled.rfind(u'\\');
        if (slash == std::u16string::npos || slash <= 2) break;
        spelled.resize(slash);
    }
}

void SimFileSystem::SetFolderAttributes(const std::u16string& path, bool hidden, bool system) {
    folderAttributes_[Key(path)] = {hidden, system};
}

std::vector<FolderEntry> SimFileSystem::ListFolder(const std::u16string& folder) {
    std::vector<FolderEntry> entries;
    auto parent = Key(folder);
    if (!DirectoryExists(folder)) return entries;
    // Scans every folder and file and keeps those whose parent key equals the listed folder's, so
    // the cost grows with the whole tree. Folders come before files, each group in key order.
    // Names are the text after the last backslash of the remembered spelling, or of the key if
    // none was remembered.
    auto add = [&](const std::u16string& key, bool isDirectory) {
        if (Parent(key) != parent) return;
        auto spelled = spelling_.count(key) ? spelling_.at(key) : key;
        FolderEntry entry{spelled.substr(spelled.rfind(u'\\') + 1), isDirectory};
        if (auto found = folderAttributes_.find(key); found != folderAttributes_.end()) {
            entry.hidden = found->second.first;
            entry.system = found->second.second;
        }
        entries.push_back(entry);
    };
    for (const auto& key : directories_) add(key, true);
    for (const auto& file : files_) add(file.first, false);
    return entries;
}

// Files, folders, spellings, folder attributes and a planned power cut all stay.
void SimFileSystem::ClearFaults() {
    readFaults_.clear();
    declaredSizes_.clear();
    readOnly_.clear();
    readOnlyFiles_.clear();
    limits_.clear();
}

}  // namespace tonedeck
