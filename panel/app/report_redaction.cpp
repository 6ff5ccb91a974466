/*
 * Builds the redaction from the environment and rewrites report text with it. RedactionOf collects
 * folder paths from a fixed set of variables, plus the account names. RedactReport then walks the
 * text one UTF-16 unit at a time. At each position it tries a folder replacement first, then a
 * share's server, then an account name at the start of a path part; if none matches, it copies the
 * unit. Every match is compared through FoldNameCase, and a folder or name counts only when the
 * character after it ends a path part.
 */
#include "panel/app/report_redaction.h"

#include <algorithm>

#include "common/profile_text.h"

namespace tonedeck {

namespace {

// The order here does not decide matching, because RedactReport sorts the folders again by path
// length.
constexpr std::u16string_view kFolderVariables[] = {u"APPDATA", u"LOCALAPPDATA", u"TEMP", u"TMP",
                                                    u"USERPROFILE"};
constexpr char16_t kServer[] = u"<server>";
constexpr char16_t kAccount[] = u"%USERNAME%";

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Where a path part ends: a separator, or a character no file name holds (the quotes, colons
// and line ends the report puts around paths).
bool EndsPart(std::u16string_view text, std::size_t at) {
    if (at >= text.size()) return true;
    const char16_t c = text[at];
    // Characters below 0x20 include CR and LF, so a path at the end of a report line still ends
    // there.
    return IsSeparator(c) || c < 0x20 || std::u16string_view(u"\"<>|:*?").find(c) != text.npos;
}

bool StartsPart(std::u16string_view text, std::size_t at) {
    // A name preceded by a letter or digit does not start a part, so it is left alone.
    return at == 0 || EndsPart(text, at - 1);
}

bool SameFolded(std::u16string_view text, std::size_t at, std::u16string_view what) {
    // Callers keep at within the text, so the subtraction cannot wrap; the match always covers
    // exactly what.size() units.
    if (text.size() - at < what.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        if (FoldNameCase(text[at + i]) != FoldNameCase(what[i])) return false;
    }
    return true;
}

std::u16string WithoutFinalSeparators(std::u16string path) {
    while (!path.empty() && IsSeparator(path.back())) path.pop_back();
    return path;
}

// A folder worth naming: deeper than a drive's or share's root, so that no other path is hidden.
bool NamesAFolder(std::u16string_view path) {
    // Example: "C:\" is refused by its length, and "C:" too; "C:\Users" passes because a separator
    // follows its first two units. A bare drive root would otherwise replace the start of every
    // path on that drive.
    return path.size() > 3 && path.substr(2).find_first_of(u"\\/") != path.npos;
}

// The length of "\\server" (or "\\?\UNC\server") at `at`, the part the server is named in; 0
// when no share starts there. "\\.\..." and "\\?\..." are devices and local paths.
std::size_t ServerAt(std::u16string_view text, std::size_t at, std::size_t& nameStart) {
    if (text.size() - at < 3 || !IsSeparator(text[at]) || !IsSeparator(text[at + 1])) return 0;
    // Only where a path starts: "Tonedeck\\Skin" is no share.
    if (at > 0 && text[at - 1] != u' ' && (IsSeparator(text[at - 1]) || !EndsPart(text, at - 1))) {
        return 0;
    }
    nameStart = at + 2;
    // "\\?\UNC\server" and "\\.\UNC\server" (UNC in any case) move the server's start past the
    // eight-unit prefix; any other "\\?" or "\\." path gives 0.
    if (text[nameStart] == u'?' || text[nameStart] == u'.') {
        if (text.size() - at < 8 || !IsSeparator(text[at + 3]) ||
            !SameFolded(text, at + 4, u"UNC") || !IsSeparator(text[at + 7])) {
            return 0;
        }
        nameStart = at + 8;
    }
    std::size_t end = nameStart;
    while (!EndsPart(text, end)) ++end;
    // Example: "\\srv\share" at 0 gives nameStart 2 and end 5, so the length is 5. The caller
    // keeps "\\" and replaces "srv".
    return end > nameStart ? end - at : 0;
}

}  // namespace

// Variables that are unset, or that name only a root, are skipped. USERNAME and the last part of
// USERPROFILE both become account names, unless ProfileNamesEqual finds them the same.
ReportRedaction RedactionOf(SystemInfo& system) {
    ReportRedaction redaction;
    for (std::u16string_view variable : kFolderVariables) {
        const auto value = system.Environment(std::u16string(variable));
        if (!value) continue;
        std::u16string path = WithoutFinalSeparators(*value);
        if (!NamesAFolder(path)) continue;
        redaction.folders.push_back({std::move(path), u"%" + std::u16string(variable) + u"%"});
    }
    auto addName = [&](std::u16string name) {
        if (name.empty()) return;
        for (const auto& known : redaction.accountNames) {
            if (ProfileNamesEqual(known, name)) return;
        }
        redaction.accountNames.push_back(std::move(name));
    };
    addName(system.Environment(u"USERNAME").value_or(u""));
    const std::u16string profile =
        WithoutFinalSeparators(system.Environment(u"USERPROFILE").value_or(u""));
    const std::size_t slash = profile.find_last_of(u"\\/");
    // A profile path with no separator in it adds no name.
    if (slash != std::u16string::npos) addName(profile.substr(slash + 1));
    return redaction;
}

std::u16string RedactReport(std::u16string_view text, const ReportRedaction& redaction) {
    // Sorting a copy leaves the caller's redaction as it was. Because the sort is stable, folders
    // of equal length keep their environment order; TEMP and TMP with the same path give %TEMP%.
    std::vector<ReportRedaction::Folder> folders = redaction.folders;
    // The deepest first: %TEMP% inside %LOCALAPPDATA% inside %USERPROFILE%.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return a.path.size() > b.path.size(); });
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto folder = std::find_if(folders.begin(), folders.end(), [&](const auto& f) {
            // Unlike an account name, a folder does not need to start a path part to be matched.
            return SameFolded(text, at, f.path) && EndsPart(text, at + f.path.size());
        });
        if (folder != folders.end()) {
            out += folder->name;
            at += folder->path.size();
            continue;
        }
        std::size_t nameStart = 0;
        if (const std::size_t length = ServerAt(text, at, nameStart)) {
            // The leading separators, and the "?\UNC\" prefix of the long form, are kept as
            // written; only the server's name is replaced.
            out.append(text.substr(at, nameStart - at));
            out += kServer;
            at += length;
            continue;
        }
        // Account names are matched only as a whole part, bounded on both sides by part ends.
        if (StartsPart(text, at)) {
            const auto name =
                std::find_if(redaction.accountNames.begin(), redaction.accountNames.end(),
                             [&](const std::u16string& n) {
                                 return SameFolded(text, at, n) && EndsPart(text, at + n.size());
                             });
            if (name != redaction.accountNames.end()) {
                out += kAccount;
                at += name->size();
                continue;
            }
        }
        // Nothing matched here, so one unit is copied and the next position is tried.
        out += text[at++];
    }
    return out;
}

}  // namespace tonedeck
