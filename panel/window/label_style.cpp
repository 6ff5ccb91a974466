/*
 * Turns language entries into how labels look. It chooses a font scale by screen density and
 * Windows-version class, rounds scaled sizes half to even, and dims disabled text toward its
 * ground. `ApplyLabelStyle` lays an entry's caption, colours, font, size and place onto a label,
 * falling back to the global style where the entry gives nothing and measuring self-sizing labels
 * before the entry's own place and size are applied.
 */
#include "panel/window/label_style.h"

#include <cmath>
#include <limits>

namespace tonedeck {

double FontScaleFactor(int pixelsPerInch, int osClass) {
    // Only class 6 takes the first set of factors; every other value takes the second.
    const bool vistaOrLater = osClass == 6;
    switch (pixelsPerInch) {
        case 96:
            return vistaOrLater ? 1.0 : 0.9;
        case 120:
            return vistaOrLater ? 0.8 : 0.72;
        case 144:
            return 0.6664;
        default:
            // Other densities keep the fonts' physical size on screen, as the listed ones do.
            if (pixelsPerInch <= 0) return vistaOrLater ? 1.0 : 0.9;
            // At 192 dpi this gives 96/192 = 0.5 for class 6 and 86.4/192 = 0.45 otherwise.
            return (vistaOrLater ? 96.0 : 86.4) / pixelsPerInch;
    }
}

int RoundHalfEven(double value) {
    // Past int's range the conversion is undefined; a large size times a scale above 1 gets there.
    if (std::isnan(value)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    // 2.5 gives 2 and 3.5 gives 4. For -2.5, floor is -3 with fraction 0.5, and fmod(-3,2) is -1,
    // so the result is -2.
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction > 0.5) return static_cast<int>(floor) + 1;
    if (fraction < 0.5) return static_cast<int>(floor);
    return std::fmod(floor, 2.0) == 0.0 ? static_cast<int>(floor) : static_cast<int>(floor) + 1;
}

// Averages each of the three low bytes, rounding halves up, and leaves the top byte zero. A red
// byte of 0xFF over 0x00 gives (255+0+1)/2 = 0x80.
uint32_t DisabledTextColor(uint32_t text, uint32_t ground) {
    uint32_t dimmed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t a = (text >> shift) & 0xFF;
        const uint32_t b = (ground >> shift) & 0xFF;
        dimmed |= ((a + b + 1) / 2) << shift;
    }
    return dimmed;
}

void ApplyLabelStyle(LabelStyleEntry& entry, const GlobalLabelStyle& global, Control& label,
                     bool selected, double fontScale, WindowHost* measure) {
    // "(null)" hides the label just as an empty caption does; a hidden label keeps its previous
    // caption.
    if (entry.caption.empty() || entry.caption == u"(null)") {
        label.visible = false;
    } else {
        label.visible = true;
        label.caption = entry.caption;
    }
    // Writes the global colours into the entry when it gave none, so the entry then holds the
    // effective colour while its given flag stays false.
    if (!entry.upColorGiven && global.upColor != -1) entry.upColor = global.upColor;
    if (!entry.downColorGiven && global.downColor != -1) entry.downColor = global.downColor;

    // A selected label takes the down colour, others the up colour. A global value of -1 means
    // none and leaves the label's current colour.
    if (!selected) {
        if (entry.upColorGiven) {
            label.font.color = entry.upColor;
        } else if (global.upColor != -1) {
            label.font.color = global.upColor;
        }
    } else {
        if (entry.downColorGiven) {
            label.font.color = entry.downColor;
        } else if (global.downColor != -1) {
            label.font.color = global.downColor;
        }
    }
    if (entry.fontNameGiven) {
        label.font.name = entry.fontName;
    } else if (!global.fontName.empty()) {
        label.font.name = global.fontName;
    }
    int size = entry.fontSizeGiven ? entry.fontSize : global.fontSize;
    // Scaling happens only when the entry or the global style gives a size, e.g. 9 at 0.8 becomes
    // 7.2 and rounds to 7. `pixelHeight` is cleared along with it.
    if (entry.fontSizeGiven || global.fontSize != -1) {
        label.font.size = RoundHalfEven(size * fontScale);
        label.font.pixelHeight = 0;
    }
    // Measuring follows the caption and font so that it fits the new text. The entry's own width
    // and height below still override the measured size.
    if (label.autoSize && measure && label.visible) {
        TextSize text = measure->MeasureText(label.caption, label.font);
        label.width = text.width;
        label.height = text.height;
    }
    if (entry.leftGiven) label.left = entry.left;
    if (entry.topGiven) label.top = entry.top;
    if (entry.widthGiven) label.width = entry.width;
    if (entry.heightGiven) label.height = entry.height;
}

}  // namespace tonedeck
