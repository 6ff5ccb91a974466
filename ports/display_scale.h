#pragma once
// Windows are laid out, hit-tested and dragged in 96-dpi units; a monitor of another density
// shows each unit as dpi/96 pixels. Only the Windows side converts, at its edges.

namespace tonedeck {

inline constexpr int kModelDpi = 96;

class DisplayScale {
  public:
    // A density of 0 or less (not known) counts as 96.
    explicit DisplayScale(int dpi = kModelDpi) : dpi_(dpi > 0 ? dpi : kModelDpi) {}

    int dpi() const { return dpi_; }
    bool Identity() const { return dpi_ == kModelDpi; }
    // Where the edge at `units` falls on the screen, rounded half up to a pixel. Edges, not
    // sizes, are converted, so that neighbouring controls still meet.
    int ToDevice(int units) const;
    // The unit that covers screen pixel `pixels`: ToDevice(u) <= pixels < ToDevice(u + 1).
    int ToModel(int pixels) const;

  private:
    int dpi_;
};

}  // namespace tonedeck
