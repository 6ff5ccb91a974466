#pragma once
// Which sound profile goes with which program: the section [AppProfiles] of the user's
// AudioConfig.cfg, one line per program, "game.exe=C:\Users\me\Tonedeck\Gaming.ini". A line that
// cannot be used is reported with its number and skipped; the others still count.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/file_system.h"

namespace tonedeck {

inline constexpr std::u16string_view kAppProfilesSection = u"AppProfiles";
// Whether the profiles follow the program in front: [Sound] AppProfiles=0 turns it off.
inline constexpr std::u16string_view kAppProfilesSwitchSection = u"Sound";
inline constexpr std::u16string_view kAppProfilesSwitchKey = u"AppProfiles";

struct AppProfileLink {
    std::u16string program;  // a file name such as "game.exe", as the line wrote it
    std::u16string profile;  // the profile's full path
    int line = 0;
};

enum class AppProfileProblem {
    NoEquals,     // not "program=profile"
    NotProgram,   // the name is no file name ending in ".exe"
    NoProfile,    // nothing after the "="
    NotFullPath,  // the profile is not named from a drive or a share
    Device,       // the profile's path names a device ("\\.\...", "...\NUL.ini")
    Duplicate,    // the program has a link on `firstLine` already
};

struct AppProfileLinkError {
    int line = 0;
    AppProfileProblem problem = AppProfileProblem::NoEquals;
    std::u16string text;  // the line as written
    int firstLine = 0;
    bool operator==(const AppProfileLinkError&) const = default;
};

struct AppProfileLinks {
    std::vector<AppProfileLink> links;
    std::vector<AppProfileLinkError> errors;
    bool switching = true;

    // The link of the program whose image is `imagePath` (a full path or a file name), compared
    // by file name whatever the letters' case.
    const AppProfileLink* For(std::u16string_view imagePath) const;
};

// The file name at the end of a Windows path.
std::u16string_view FileNameOf(std::u16string_view path);

// The first [AppProfiles] section of the file's text, found and split into lines as the
// private-profile functions do; lines count from 1 in the whole file. Text after a ';' that
// starts a line is a comment.
AppProfileLinks ParseAppProfileLinks(std::u16string_view fileText);
// Read as the user's other choices are (ReadUserDocument); a missing file links nothing.
AppProfileLinks LoadAppProfileLinks(FileSystem& files, const std::u16string& configPath);

// The problems, one line each, for the user: "Line 4: ..." in English, the file named first.
std::u16string AppProfileLinksReport(const std::u16string& configPath,
                                     const std::vector<AppProfileLinkError>& errors);

// Links `program` (a path or a file name) to `profile`, replacing its earlier link; the rest of
// the file is kept byte for byte.
std::optional<FileError> LinkAppProfile(FileSystem& files, const std::u16string& configPath,
                                        std::u16string_view program, const std::u16string& profile);
std::optional<FileError> UnlinkAppProfile(FileSystem& files, const std::u16string& configPath,
                                          std::u16string_view program);
std::optional<FileError> StoreAppProfileSwitching(FileSystem& files,
                                                  const std::u16string& configPath, bool on);

}  // namespace tonedeck
