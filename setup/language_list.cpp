/*
 * Lists folders as a folder-list box shows them, then builds the wizard's language choice from the
 * subfolders of the setup folder's language folder that are named in the config's
 * MultiLanguageFolderMap section.
 */
#include "setup/language_list.h"

#include <algorithm>

#include "common/audio_config.h"
#include "common/plain_name.h"
#include "common/profile_io.h"
#include "common/text.h"

namespace tonedeck {

namespace {
constexpr std::size_t kFolderNameChars = 255;
}

std::vector<std::u16string> FolderListItems(FileSystem& files, const std::u16string& folder) {
    std::u16string path = folder;
    while (path.size() > 3 && path.back() == u'\\') path.pop_back();

    std::vector<std::u16string> items;
    for (std::size_t slash = path.find(u'\\'); slash != std::u16string::npos;
         slash = path.find(u'\\', slash + 1)) {
        // The first ancestor keeps its backslash so it names the drive root: C:\A\B gives C:\,
        // then C:\A, then the path itself below.
        items.push_back(items.empty() ? path.substr(0, slash + 1) : path.substr(0, slash));
    }
    if (items.empty() || items.back() != path) items.push_back(path);

    std::vector<std::u16string> names;
    for (const FolderEntry& entry : files.ListFolder(path)) {
        if (entry.isDirectory && !entry.hidden && !entry.system) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        return AsciiUpper(a) < AsciiUpper(b);
    });
    const std::u16string base = path.back() == u'\\' ? path : path + u"\\";
    for (const std::u16string& name : names) items.push_back(base + name);
    return items;
}

LanguageList BuildLanguageList(FileSystem& files, ProfileStore& profiles,
                               const std::u16string& setupDir,
                               const std::u16string& languageFolderName,
                               const std::u16string& current) {
    LanguageList list;
    const std::u16string marker = languageFolderName + u"\\";
    const std::u16string configFile = setupDir + kAudioConfigFileName;
    for (const std::u16string& item : FolderListItems(files, setupDir + marker)) {
        // Ancestor items have no backslash after the language folder's name, so only its
        // subfolders contain the marker.
        const auto at = item.find(marker);
        if (at == std::u16string::npos) continue;
        std::u16string folder = item.substr(at + marker.size());
        // Names are cut to kFolderNameChars characters before the plain-name check.
        if (folder.size() > kFolderNameChars) folder.resize(kFolderNameChars);
        if (!IsPlainName(folder)) continue;
        const std::u16string display = profiles.GetString(configFile, u"MultiLanguageFolderMap",
                                                          folder, u"", kProfileBufferChars);
        // A folder with no display name is not offered.
        if (display.empty()) continue;
        list.folderNames.push_back(folder);
        list.displayNames.push_back(display);
        if (folder == current) list.selected = static_cast<int>(list.displayNames.size() - 1);
    }
    // When `current` is not offered the first entry is selected; an empty list leaves -1.
    if (list.selected < 0 && !list.displayNames.empty()) list.selected = 0;
    return list;
}

}  // namespace tonedeck
