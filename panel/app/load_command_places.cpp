/*
 * Builds the ordered list of places a /load name may mean, returns the first place whose profile
 * file exists, and joins the places into one console line for when none does. The place made from
 * the typing folder always comes first. The save folder adds a second place only for a relative
 * name, and only when that place differs from the first, ignoring case.
 */
#include "panel/app/load_command_places.h"

#include "common/text.h"
#include "panel/settings/sound_profiles.h"

namespace tonedeck {

namespace {

// "Gaming" or "sub\Gaming", not "C:\...", "C:Gaming", "\..." or "\\server\...".
bool IsRelative(std::u16string_view path) {
    if (path.empty() || path[0] == u'\\' || path[0] == u'/') return false;
    return !(path.size() >= 2 && path[1] == u':');
}

}  // namespace

std::vector<std::u16string> LoadCommandPlaces(std::u16string_view typed,
                                              std::u16string fromTypingFolder,
                                              std::u16string_view saveFolder) {
    std::vector<std::u16string> places = {std::move(fromTypingFolder)};
    if (IsRelative(typed) && !saveFolder.empty()) {
        std::u16string saved(saveFolder);
        // Example: save folder "D:\Profiles" and "Gaming" give "D:\Profiles\Gaming"; a folder that
        // already ends in a backslash gets none added.
        if (saved.back() != u'\\') saved += u'\\';
        saved += typed;
        if (!EqualsIgnoreCase(saved, places.front())) places.push_back(std::move(saved));
    }
    return places;
}

std::optional<std::u16string> FindLoadCommandProfile(FileSystem& files,
                                                     const std::vector<std::u16string>& places) {
    for (const std::u16string& place : places) {
        if (files.FileExists(ProfileFileFor(files, place))) return place;
    }
    return std::nullopt;
}

std::u16string PlacesText(const std::vector<std::u16string>& places) {
    std::u16string text;
    for (const std::u16string& place : places) {
        if (!text.empty()) text += u" nor ";
        text += place;
    }
    return text;
}

}  // namespace tonedeck
