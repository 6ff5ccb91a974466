/*
 * Chooses which density of a skin picture suits a monitor's dpi, builds the path of that density's
 * variant, and scales a picture when needed. The percent from PictureDensityPercent feeds
 * DensityVariantPath. ScalePremultiplied works on a raw pixel buffer and shares no state with the
 * other two.
 */
#include "panel/window/picture_density.h"

#include <algorithm>
#include <cmath>

namespace tonedeck {

int PictureDensityPercent(int dpi) {
    // The thresholds follow kModelDpi: up to it gives 100, up to one and a half times it gives
    // 150, and above that gives 200. With kModelDpi at 96, 120 dpi gives 150.
    if (dpi <= kModelDpi) return 100;
    if (dpi <= kModelDpi * 3 / 2) return 150;
    return 200;
}

std::u16string DensityVariantPath(const std::u16string& path, int percent) {
    if (percent == 100) return path;
    // The percentage folder goes just before the file name: "Skin/Graphite/knob.png" with 150
    // gives "Skin/Graphite/150/knob.png", and a bare "knob.png" gives "150\knob.png".
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t name = slash == std::u16string::npos ? 0 : slash + 1;
    std::u16string folder;
    for (char c : std::to_string(percent)) folder += static_cast<char16_t>(c);
    // The separator the path already uses (tools on the host pass '/').
    const char16_t separator = slash == std::u16string::npos ? u'\\' : path[slash];
    return path.substr(0, name) + folder + separator + path.substr(name);
}

std::vector<uint32_t> ScalePremultiplied(const std::vector<uint32_t>& pixels, int width, int height,
                                         int toWidth, int toHeight) {
    // The result is empty for a non-positive size or for a buffer shorter than width times height.
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    std::vector<uint32_t> out(static_cast<std::size_t>(toWidth) * toHeight);
    const double sx = static_cast<double>(width) / toWidth;
    const double sy = static_cast<double>(height) / toHeight;
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    for (int y = 0; y < toHeight; ++y) {
        // Pixel centres map onto pixel centres; the border repeats.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, height - 1.0);
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < toWidth; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, width - 1.0);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, width - 1);
            const double wx = fx - x0;
            uint32_t result = 0;
            // Each of the four bytes is blended on its own; with premultiplied pixels this needs
            // no separate alpha weighting.
            for (int shift = 0; shift < 32; shift += 8) {
                auto channel = [shift](uint32_t p) {
                    return static_cast<double>((p >> shift) & 0xFF);
                };
                const double top = channel(at(x0, y0)) * (1 - wx) + channel(at(x1, y0)) * wx;
                const double bottom = channel(at(x0, y1)) * (1 - wx) + channel(at(x1, y1)) * wx;
                const double value = top * (1 - wy) + bottom * wy;
                result |= static_cast<uint32_t>(std::lround(value)) << shift;
            }
            out[static_cast<std::size_t>(y) * toWidth + x] = result;
        }
    }
    return out;
}

}  // namespace tonedeck
