#pragma once
// The names the package's AudioConfig.cfg gives for files and folders, checked before the
// installer joins any of them to a path.

#include <optional>
#include <string>

#include "common/audio_config.h"
#include "ports/file_system.h"
#include "ports/profile_store.h"

namespace tonedeck {

// Nothing when every name is plain (common/plain_name.h) and the default skin and language, when
// given, are folders the package carries; else the message that names the key and its value.
std::optional<std::u16string> RefusedConfigName(const AudioConfig& config, ProfileStore& profiles,
                                                FileSystem& files);

}  // namespace tonedeck
