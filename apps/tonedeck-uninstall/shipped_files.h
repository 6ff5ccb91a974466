#pragma once
// The files this release's installer copies from its setup folder into the install folder,
// relative to both. Generated from data/ at build time.

#include <string>
#include <vector>

namespace tonedeck {

std::vector<std::u16string> ShippedDataFiles();

}  // namespace tonedeck
