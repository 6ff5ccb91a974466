#pragma once
// The wizard window's controls as the shipped definition table gives them
// (resources/window/setup_definitions.def), in creation order.

#include <optional>
#include <string_view>
#include <vector>

#include "common/definition_lines.h"
#include "ports/display_scale.h"
#include "ports/rect.h"
#include "setup/wizard_view.h"

namespace tonedeck {

// The form's line first, then every control. Throws std::invalid_argument on a bad table.
const std::vector<DefinitionLine>& WizardLayout();

// The page a control shows on; nullopt for the ones on every page.
std::optional<WizardPage> PageOfParent(std::string_view parent);

// The wizard is laid out in 96-dpi units (DisplayScale); the Windows side converts at its edges:
// window size, control places, fonts.

using WizardBox = Rect;

class WizardScale {
  public:
    explicit WizardScale(int dpi = kModelDpi) : scale_(dpi) {}
    int dpi() const { return scale_.dpi(); }
    int Edge(int units) const { return scale_.ToDevice(units); }
    WizardBox ToPixels(const WizardBox& units) const;
    // LOGFONT height (negative: the character height) of a font `pixels` high at 96 dpi.
    int FontHeight(int pixels) const;
    // LOGFONT height of a font of `points` points.
    int PointFontHeight(int points) const;

  private:
    DisplayScale scale_;
};

// The window's client area at the scale.
WizardBox WizardClientBox(const WizardScale& scale);

// One control's place in 96-dpi units. A label that fits its text takes the size of the text
// measured at the density unless a size is given; a wrapped one breaks at `wrapWidth`.
struct WizardPlace {
    WizardBox units;
    bool fitsText = false;
    bool wraps = false;
    int wrapWidth = 0;
    bool widthGiven = true;
    bool heightGiven = true;
};

// The place a definition line gives its control.
WizardPlace PlaceOf(const DefinitionLine& line);
// The width a wrapped label breaks its text at, in pixels.
int WrapPixels(const WizardScale& scale, const WizardPlace& place);
// The control's box in pixels, given its text's extent measured in pixels at the density.
WizardBox PlaceInPixels(const WizardScale& scale, const WizardPlace& place, int textWidth,
                        int textHeight);

// The controls the wizard's view names; nullopt for the list and the progress bar.
std::optional<WizardControl> WizardControlNamed(std::string_view name);

// Whether the line carries the option (a flag or a key with a value).
bool HasOption(const DefinitionLine& line, std::string_view key);
// The option's value; empty when absent.
std::string OptionValue(const DefinitionLine& line, std::string_view key);

}  // namespace tonedeck
