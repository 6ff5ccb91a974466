#pragma once
// Paints a control model (pictures, labels, bevels) into a device context, and measures label
// text in the fonts it paints with.

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "apps/tonedeck/picture_cache.h"
#include "panel/window/control_model.h"
#include "panel/window/window_host.h"
#include "platform/win32/gdi_handles.h"
#include "ports/display_scale.h"

namespace tonedeck {

// 0x00BBGGRR as it stands; 0xFF000000 plus an index is that system colour.
COLORREF ColorRefOf(int32_t color);

class ModelPainter {
  public:
    explicit ModelPainter(const PictureCache& pictures) : pictures_(pictures) {}

    // Paints the controls under `root` (in component order, later ones on top, each clipped to
    // its parent) over the button-face colour, every 96-dpi unit of the model as `scale` shows
    // it. `dc` is the off-screen buffer, `client` its size in pixels.
    void Paint(HDC dc, const ControlModel& model, ControlId root, SIZE client,
               const DisplayScale& scale);
    // The keyboard focus around `units` (client, 96-dpi units): an amber line between two dark
    // ones, so that it shows on the light and the dark skin alike.
    void PaintFocusMark(HDC dc, const RECT& units, const DisplayScale& scale);
    // In 96-dpi units, as the model lays text out.
    TextSize Measure(const std::u16string& text, const Font& font);
    // A label's caption as Paint draws it at `scale` (its font, made smaller where needed), in
    // pixels; one line, or the wrapped lines of a word-wrapped label at its scaled width.
    TextSize MeasureDrawn(const Control& label, const DisplayScale& scale);

  private:
    using FontKey = std::tuple<std::u16string, int, bool>;

    HFONT FontFor(const Font& font, int pixelsPerInch);
    HFONT FontOfHeight(const Font& font, int height);
    static int TextWidth(HDC dc, HFONT font, const std::wstring& text);
    // The label's font at the paint's density, made smaller where the text would otherwise
    // come out wider than its 96-dpi width scaled.
    HFONT LabelFont(HDC dc, const Control& control);
    // `origin` in model units, `clip` in pixels.
    void PaintChildren(HDC dc, const ControlModel& model,
                       const std::vector<std::vector<ControlId>>& children, ControlId parent,
                       POINT origin, const RECT& clip);
    RECT ToDevice(const RECT& units) const;
    void PaintControl(HDC dc, const Control& control, const RECT& units, const RECT& bounds);
    void PaintImage(HDC dc, const Control& control, const RECT& units, const RECT& bounds);
    void PaintLabel(HDC dc, const Control& control, const RECT& bounds);
    // The mean colour already painted in `bounds`.
    static COLORREF GroundUnder(HDC dc, const RECT& bounds);

    const PictureCache& pictures_;
    std::map<FontKey, UniqueFont> fonts_;
    // Font heights of labels that needed a smaller font, 0 for those that did not.
    std::map<std::tuple<std::u16string, std::u16string, int, int, bool, int>, int> fittedHeights_;
    DisplayScale scale_;  // of the paint under way
};

// WM_PAINT of a window drawn from `model`: painted off-screen at the window's density, with the
// focus mark around `focus` (client units) when given, then copied in one go.
void PaintWindowBuffered(HWND window, ModelPainter& painter, const ControlModel& model,
                         const std::optional<RECT>& focus = std::nullopt);

}  // namespace tonedeck
