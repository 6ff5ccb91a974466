#pragma once
// The window is laid out, hit-tested and dragged in 96-dpi units; a monitor of another density
// shows each unit as dpi/96 pixels. Only the Windows side converts, at its edges.

#include <cstdint>
#include <string>
#include <vector>

namespace tonedeck {

inline constexpr int kModelDpi = 96;

class DisplayScale {
  public:
    // A density of 0 or less (not known) counts as 96.
    explicit DisplayScale(int dpi = kModelDpi) : dpi_(dpi > 0 ? dpi : kModelDpi) {}

    int dpi() const { return dpi_; }
    bool Identity() const { return dpi_ == kModelDpi; }
    // Where the edge at `units` falls on the screen, rounded to the nearest pixel. Edges, not
    // sizes, are converted, so that neighbouring controls still meet.
    int ToDevice(int units) const;
    // The unit that covers screen pixel `pixels`: ToDevice(u) <= pixels < ToDevice(u + 1).
    int ToModel(int pixels) const;

  private:
    int dpi_;
};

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
