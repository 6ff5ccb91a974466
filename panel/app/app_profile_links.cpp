/*
 * Turns [AppProfiles] lines into program-to-profile links and numbered errors. Each line's shape,
 * program name and profile path are checked in a fixed order, so each refused line gets one
 * problem. LoadAppProfileLinks reads the user's file with ReadUserDocument and adds the [Sound]
 * switch. The writers go through WriteUserValues and RemoveUserValue, keyed by the program's file
 * name, so the rest of the file is kept.
 */
#include "panel/app/app_profile_links.h"

#include "common/device_paths.h"
#include "common/profile_text.h"
#include "common/text.h"
#include "common/user_file.h"

namespace tonedeck {

namespace {

bool EndsWithExe(std::u16string_view name) {
    // The name must be longer than 4, so ".exe" alone is no program; any case passes, as in
    // "Game.EXE".
    return name.size() > 4 && EqualsIgnoreCase(name.substr(name.size() - 4), u".exe");
}

bool IsFullPath(std::u16string_view path) {
    // Accepts C:\... or \\server...; a drive-relative "C:x" or a root-relative "\x" is refused.
    const bool drive =
        path.size() >= 3 && path[1] == u':' && path[2] == u'\\' &&
        ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
    const bool share = path.size() > 2 && path[0] == u'\\' && path[1] == u'\\';
    return drive || share;
}

std::u16string ProblemText(const AppProfileLinkError& error) {
    switch (error.problem) {
        case AppProfileProblem::NoEquals:
            return u"not \"program.exe=profile.ini\"";
        case AppProfileProblem::NotProgram:
            return u"\"" + error.text + u"\" is no program's file name (name.exe)";
        case AppProfileProblem::NoProfile:
            return u"no profile after the \"=\"";
        case AppProfileProblem::NotFullPath:
            return u"\"" + error.text + u"\" is not a full path (C:\\...\\profile.ini)";
        case AppProfileProblem::Device:
            return u"\"" + error.text + u"\" names a device, not a file";
        case AppProfileProblem::Duplicate:
            return u"\"" + error.text + u"\" is linked on line " +
                   Utf8ToU16(std::to_string(error.firstLine)) + u" already";
    }
    return {};
}

}  // namespace

std::u16string_view FileNameOf(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    // Either separator counts: "C:\Games/game.exe" gives "game.exe", and a path ending in a
    // separator gives empty text.
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

const AppProfileLink* AppProfileLinks::For(std::u16string_view imagePath) const {
    const std::u16string_view name = FileNameOf(imagePath);
    // A path ending in a separator matches no link.
    if (name.empty()) return nullptr;
    for (const AppProfileLink& link : links) {
        // The first matching link wins; the duplicate check keeps each name to one link.
        if (ProfileNamesEqual(link.program, name)) return &link;
    }
    return nullptr;
}

AppProfileLinks ParseAppProfileLinks(std::u16string_view fileText) {
    AppProfileLinks result;
    for (const NumberedProfileLine& numbered : ProfileSectionLines(fileText, kAppProfilesSection)) {
        const std::u16string_view line = TrimBlanks(numbered.content);
        // A path may hold a ';': only a whole line is a note.
        if (line.empty() || line.front() == u';') continue;
        auto fail = [&](AppProfileProblem problem, std::u16string_view text, int firstLine = 0) {
            result.errors.push_back({numbered.number, problem, std::u16string(text), firstLine});
        };
        // The first '=' splits the line, so a profile path may hold '=' but a program name cannot.
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) {
            fail(AppProfileProblem::NoEquals, line);
            continue;
        }
        const std::u16string_view program = TrimBlanks(line.substr(0, equals));
        const std::u16string_view profile =
            UnquoteProfileValue(TrimBlanks(line.substr(equals + 1)));
        // A name holding a separator, such as "bin\game.exe", is not a bare file name and is
        // refused.
        if (!EndsWithExe(program) || FileNameOf(program).size() != program.size()) {
            fail(AppProfileProblem::NotProgram, program);
        } else if (profile.empty()) {
            fail(AppProfileProblem::NoProfile, program);
        } else if (NamesDevice(profile)) {
            // Before the full-path rule, which "\\.\..." would pass as a share.
            fail(AppProfileProblem::Device, profile);
        } else if (!IsFullPath(profile)) {
            fail(AppProfileProblem::NotFullPath, profile);
        } else if (const AppProfileLink* earlier = result.For(program)) {
            // The private-profile functions find the first line of a key.
            fail(AppProfileProblem::Duplicate, program, earlier->line);
        } else {
            // Only accepted links are stored, so a line refused for another problem does not make
            // a later line for the same program a duplicate.
            result.links.push_back(
                {std::u16string(program), std::u16string(profile), numbered.number});
        }
    }
    return result;
}

AppProfileLinks LoadAppProfileLinks(FileSystem& files, const std::u16string& configPath) {
    // A missing or unreadable file gives an empty document: no links, and switching stays on.
    const ProfileDocument document = ReadUserDocument(files, configPath);
    AppProfileLinks links = ParseAppProfileLinks(document.Text().text);
    const auto switching = document.Value(kAppProfilesSwitchSection, kAppProfilesSwitchKey);
    // Only a trimmed "0" turns switching off; no key, "00" or "off" leave it on.
    links.switching = !switching || TrimBlanks(*switching) != u"0";
    return links;
}

std::u16string AppProfileLinksReport(const std::u16string& configPath,
                                     const std::vector<AppProfileLinkError>& errors) {
    // Empty text means there is nothing to report, and the switcher does not show it.
    if (errors.empty()) return {};
    std::u16string text = u"[" + std::u16string(kAppProfilesSection) + u"] in \"" + configPath +
                          u"\", lines skipped:";
    for (const AppProfileLinkError& error : errors) {
        text += u"\nLine " + Utf8ToU16(std::to_string(error.line)) + u": " + ProblemText(error);
    }
    return text;
}

std::optional<FileError> LinkAppProfile(FileSystem& files, const std::u16string& configPath,
                                        std::u16string_view program,
                                        const std::u16string& profile) {
    // The key is the file name, so "C:\Games\game.exe" and "game.exe" write the same line.
    return WriteUserValues(files, configPath,
                           {{kAppProfilesSection, FileNameOf(program), profile}});
}

std::optional<FileError> UnlinkAppProfile(FileSystem& files, const std::u16string& configPath,
                                          std::u16string_view program) {
    // Every line of the key goes, so no later duplicate takes over.
    return RemoveUserValue(files, configPath, kAppProfilesSection, FileNameOf(program));
}

std::optional<FileError> StoreAppProfileSwitching(FileSystem& files,
                                                  const std::u16string& configPath, bool on) {
    return WriteUserValues(files, configPath,
                           {{kAppProfilesSwitchSection, kAppProfilesSwitchKey, on ? u"1" : u"0"}});
}

}  // namespace tonedeck
