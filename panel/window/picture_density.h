#pragma once
// The pictures a skin draws for denser monitors, and scaling one where the skin has none.

#include <cstdint>
#include <string>
#include <vector>

#include "ports/display_scale.h"

namespace tonedeck {

// Skins may ship their pictures drawn for 150 % and 200 % too, each in a sub-folder named by
// its percentage beside the 100 % picture ("Skin\Graphite\150\knob.png"). The size drawn for a
// screen of `dpi`: 100 up to 96 dpi, 150 up to 144 dpi, 200 above (scaled down or up from there).
int PictureDensityPercent(int dpi);
// The path of `path`'s picture drawn for `percent`; `path` itself for 100.
std::u16string DensityVariantPath(const std::u16string& path, int percent);

// A picture of premultiplied 32-bit pixels (B, G, R, A from the low byte), `width` by `height`,
// scaled to `toWidth` by `toHeight` with bilinear filtering, for skins that ship one size only.
std::vector<uint32_t> ScalePremultiplied(const std::vector<uint32_t>& pixels, int width, int height,
                                         int toWidth, int toHeight);

}  // namespace tonedeck
