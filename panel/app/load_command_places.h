#pragma once
// Where "Tonedeck.exe /load NAME" looks for the profile: NAME taken from the folder the command
// was typed in, and for a relative NAME also in the folder the Save button puts profiles in, so
// "/load Gaming" finds the profile saved as "Gaming" from wherever it is typed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/file_system.h"

namespace tonedeck {

// `fromTypingFolder` is NAME made full against the folder it was typed in.
std::vector<std::u16string> LoadCommandPlaces(std::u16string_view typed,
                                              std::u16string fromTypingFolder,
                                              std::u16string_view saveFolder);

// The first place that holds the profile, as the Load button reads a name (".ini" may be left
// out); nullopt when none does.
std::optional<std::u16string> FindLoadCommandProfile(FileSystem& files,
                                                     const std::vector<std::u16string>& places);

// "C:\a\Gaming nor C:\Users\me\Tonedeck\Gaming": the places, for the console line.
std::u16string PlacesText(const std::vector<std::u16string>& places);

}  // namespace tonedeck
