/*
 * Loads an INI file into CIniMgr's read-only model and answers lookups on it. LoadFile reads the
 * bytes through FileSystem, detects and decodes their encoding, and splits the text into trimmed
 * lines. It then groups the lines under each bracketed header into a CIniSectionDefine and parses
 * each group into name/value pairs. Lookups scan the sections in file order and take the first
 * match, so a later duplicate section or key is shadowed. Running out of memory at any step
 * becomes a result code.
 */
#include "common/ini_mgr.h"

#include <new>

#include "common/ini_decode.h"
#include "common/text.h"

namespace tonedeck {

namespace {

bool IsHeader(std::u16string_view line) {
    return line.size() >= 2 && line.front() == u'[' && line.back() == u']';
}

bool IsSkipped(std::u16string_view line) { return line.empty() || line.front() == u';'; }

std::u16string_view Bracketed(std::u16string_view header) {
    return header.substr(1, header.size() - 2);
}

// Empty pieces are dropped. Each kept piece has spaces trimmed from both ends, then carriage
// returns, so "  key=v\r" becomes "key=v"; a line holding only "\r" is kept as an empty string.
void SplitLines(const std::u16string& text, std::vector<std::u16string>& lines) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        if (end > start) {
            std::u16string_view piece(text.data() + start, end - start);
            lines.emplace_back(TrimChar(TrimChar(piece, u' '), u'\r'));
        }
        start = end + 1;
    }
}

// A key needs at least one character before '='. Key and value are not trimmed around '=', so "a =
// b" gives key "a " and value " b".
CIniSection ParseSection(const std::vector<std::u16string>& lines) {
    CIniSection section;
    for (const auto& raw : lines) {
        const std::u16string_view line = TrimChar(TrimChar(TrimChar(raw, u' '), u'\r'), u'\n');
        if (IsSkipped(line)) continue;
        if (IsHeader(line)) {
            section.name = Bracketed(line);
            continue;
        }
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos || equals == 0) continue;
        section.pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return section;
}

// std::bad_alloc from the read is caught and reported through outOfMemory, so LoadFile can tell
// running out of memory apart from a failed read.
FileReadStatus ReadBytes(FileSystem& files, const std::u16string& path, std::vector<uint8_t>& bytes,
                         bool& outOfMemory) {
    try {
        return files.ReadWholeFile(path, bytes);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
        return FileReadStatus::ReadFailed;
    }
}

}  // namespace

CIniMgr::CIniMgr(FileSystem& files) : files_(files) {}

CIniMgr::~CIniMgr() { Clear(); }

int CIniMgr::LoadFile(const std::u16string& path) {
    // The path is stored before reading, so filePath() names the last file tried even when the
    // load fails.
    filePath_ = path;

    std::vector<uint8_t> bytes;
    bool outOfMemory = false;
    switch (ReadBytes(files_, path, bytes, outOfMemory)) {
        case FileReadStatus::Ok:
            break;
        case FileReadStatus::OpenFailed:
            return kIniOpenFailed;
        case FileReadStatus::LengthUnknown:
            return kIniLengthUnknown;
        case FileReadStatus::ReadFailed:
            return outOfMemory ? kIniNoMemoryForBytes : kIniReadFailed;
        case FileReadStatus::TooLarge:
            return kIniTooLarge;
    }

    // The old model is cleared only after a successful read, so a failed open or read keeps the
    // previous file's lines and sections.
    Clear();
    // encoding_ is set before decoding, so it reports the detected encoding even when
    // DecodeIniText then fails.
    const DetectedEncoding detected = DetectIniEncoding(bytes);
    encoding_ = detected.encoding;

    try {
        std::u16string text;
        if (!DecodeIniText(bytes, detected, text)) return kIniDecodeFailed;
        SplitLines(text, lines_);
    } catch (const std::bad_alloc&) {
        // The text did not fit beside the bytes; the model stays empty.
        lines_.clear();
        return kIniNoMemoryForBytes;
    }

    try {
        // Lines before the first header belong to no section and are ignored. Each new header
        // starts a group whose first stored line is the header itself.
        CIniSectionDefine* current = nullptr;
        for (const auto& line : lines_) {
            if (IsSkipped(line)) continue;
            if (IsHeader(line)) {
                auto define = std::make_unique<CIniSectionDefine>();
                define->name = Bracketed(line);
                define->lines.push_back(line);
                current = define.get();
                sections_.push_back(std::move(define));
            } else if (current != nullptr) {
                current->lines.push_back(line);
            }
        }
        // Sections are parsed only after every one is grouped. A bad_alloc here leaves some
        // sections unparsed and returns kIniNoMemoryForSection.
        for (auto& define : sections_) define->section = ParseSection(define->lines);
    } catch (const std::bad_alloc&) {
        return kIniNoMemoryForSection;
    }
    return kIniLoaded;
}

void CIniMgr::Clear() {
    lines_.clear();
    sections_.clear();
}

bool CIniMgr::HasSection(const std::u16string& name) const {
    for (const auto& define : sections_) {
        if (define->name == name) return true;
    }
    return false;
}

// Only the first section with that name is used. keys is cleared only when the section exists, so
// an unknown section leaves the caller's vector unchanged.
void CIniMgr::GetKeyNames(const std::u16string& section, std::vector<std::u16string>& keys) const {
    for (const auto& define : sections_) {
        if (define->name != section) continue;
        keys.clear();
        for (const auto& pair : define->section.pairs) keys.push_back(pair.first);
        return;
    }
}

// An empty key is never found. Names and keys are compared exactly, case included, and the first
// matching key of the first matching section wins.
std::u16string CIniMgr::GetValue(const std::u16string& section, const std::u16string& key) const {
    if (key.empty()) return {};
    for (const auto& define : sections_) {
        if (define->name != section) continue;
        for (const auto& pair : define->section.pairs) {
            if (pair.first == key) return pair.second;
        }
        return {};
    }
    return {};
}

}  // namespace tonedeck
