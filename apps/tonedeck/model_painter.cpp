/*
 * Draws the panel's control model with GDI. Paint fills the client with the button-face colour and
 * builds a child list per control from the parent links. PaintChildren then walks that tree depth
 * first, clipping each control to its parent's visible part: pictures are alpha-blended, labels
 * drawn as text and bevels as sunken edges. Model coordinates are 96-dpi units, turned into pixels
 * by scale_, the scale of the paint under way. Fonts and fitted label heights are cached across
 * paints, and PaintWindowBuffered runs a whole WM_PAINT through an off-screen bitmap, adding the
 * focus ring after the model.
 */
#include "apps/tonedeck/model_painter.h"

#include <algorithm>

#include "panel/window/label_style.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_dpi.h"

namespace tonedeck {

namespace {

// Label text as the labels show it: ampersands are plain characters.
constexpr UINT kLabelFlags = DT_LEFT | DT_NOPREFIX;

// Also true for an inverted rectangle, so a zero or negative width or height counts as empty.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Restores the DC state saved at construction, clip region included, when the scope ends, so one
// control's narrowed clip does not carry over to its siblings.
class SavedDc {
  public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDc() { RestoreDC(dc_, saved_); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

  private:
    HDC dc_;
    int saved_;
};

}  // namespace

// A top byte of 0xFF marks a system colour whose GetSysColor index is the low byte (0xFF000005
// asks for index 5); anything else keeps its low 24 bits as the colour.
COLORREF ColorRefOf(int32_t color) {
    const auto bits = static_cast<uint32_t>(color);
    if ((bits & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(bits & 0xFF));
    return bits & 0x00FFFFFFu;
}

// A pixel height is scaled from the model's density, otherwise the point size converts at 72
// points per inch; e.g. size 8 at 144 dpi gives -MulDiv(8, 144, 72) = -16. The negative height
// asks GDI for the character height without internal leading.
HFONT ModelPainter::FontFor(const Font& font, int pixelsPerInch) {
    const int height = font.pixelHeight != 0 ? -MulDiv(font.pixelHeight, pixelsPerInch, kModelDpi)
                                             : -MulDiv(font.size, pixelsPerInch, 72);
    return FontOfHeight(font, height);
}

// Fonts are cached by face, height and boldness and owned by fonts_ for the painter's lifetime, so
// callers only borrow the returned handle.
HFONT ModelPainter::FontOfHeight(const Font& font, int height) {
    FontKey key{font.name, height, font.bold};
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    LOGFONTW log{};
    log.lfHeight = height;
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    // Cut so that lfFaceName keeps room for its terminating zero, which the zero-initialised
    // LOGFONTW already holds.
    const std::wstring face = ToWide(font.name).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), log.lfFaceName);
    HFONT created = CreateFontIndirectW(&log);
    // A face the system cannot give still leaves the text readable.
    if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_[key].reset(created);
    return created;
}

// DT_CALCRECT only measures: it widens r to the text's extent and draws nothing.
int ModelPainter::TextWidth(HDC dc, HFONT font, const std::wstring& text) {
    Selection selected(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, kLabelFlags | DT_CALCRECT);
    return r.right - r.left;
}

HFONT ModelPainter::LabelFont(HDC dc, const Control& control) {
    HFONT font = FontFor(control.font, scale_.dpi());
    // At identity scale, or for a wrapped label that can break across lines instead, the scaled
    // font is used unchanged.
    if (scale_.Identity() || control.wordWrap) return font;
    // Glyphs do not grow exactly with the density: a line may come out wider than its 96-dpi
    // layout allows and run into its neighbours. Such a line gets the font that fits.
    const auto key = std::make_tuple(control.caption, control.font.name, control.font.size,
                                     control.font.pixelHeight, control.font.bold, scale_.dpi());
    auto found = fittedHeights_.find(key);
    if (found == fittedHeights_.end()) {
        const std::wstring text = ToWide(control.caption);
        // The room the text has: its 96-dpi width scaled to pixels.
        const int allowed = scale_.ToDevice(Measure(control.caption, control.font).width);
        const int shown = TextWidth(dc, font, text);
        int height = 0;  // the font as it is
        if (shown > allowed && allowed > 0) {
            LOGFONTW log{};
            GetObjectW(font, sizeof(log), &log);
            // Starts from the height shrunk in proportion to the overflow, at most -1, then steps
            // one pixel smaller until the text fits or -1 is reached; e.g. lfHeight -16, allowed
            // 90, shown 100 gives -14, and if that still measures 91 wide, -13 is tried.
            height = std::min(
                -1, static_cast<int>(static_cast<long long>(log.lfHeight) * allowed / shown));
            while (height < -1 &&
                   TextWidth(dc, FontOfHeight(control.font, height), text) > allowed) {
                ++height;
            }
        }
        // Zero is cached as well, so a label that already fits is not measured again.
        found = fittedHeights_.emplace(key, height).first;
    }
    return found->second == 0 ? font : FontOfHeight(control.font, found->second);
}

// LabelFont reads scale_, so `scale` is swapped in for the call and the paint's scale is put back
// both on return and on a throw.
TextSize ModelPainter::MeasureDrawn(const Control& label, const DisplayScale& scale) {
    const DisplayScale painting = scale_;
    scale_ = scale;
    MemoryDC memory(nullptr);
    const HDC dc = memory.get();
    TextSize size;
    try {
        Selection selected(dc, LabelFont(dc, label));
        const std::wstring text = ToWide(label.caption);
        // A right edge of 0 lets one line grow freely; a wrapped label breaks within its scaled
        // width and DT_CALCRECT then returns the height of all its lines.
        RECT r{0, 0, label.wordWrap ? scale.ToDevice(label.width) : 0, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  kLabelFlags | DT_CALCRECT | (label.wordWrap ? DT_WORDBREAK : 0));
        size = {r.right - r.left, r.bottom - r.top};
    } catch (...) {
        scale_ = painting;
        throw;
    }
    scale_ = painting;
    return size;
}

// The font is made at kModelDpi, so the result is already in model units.
TextSize ModelPainter::Measure(const std::u16string& text, const Font& font) {
    MemoryDC memory(nullptr);
    const HDC dc = memory.get();
    Selection selected(dc, FontFor(font, kModelDpi));
    RECT r{0, 0, 0, 0};
    const std::wstring wide = ToWide(text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, kLabelFlags | DT_CALCRECT);
    // An empty string leaves the rectangle zero high; it gets the font's line height so that an
    // empty label still lays out as one line.
    if (wide.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        r.bottom = metrics.tmHeight;
    }
    return {r.right - r.left, r.bottom - r.top};
}

void ModelPainter::Paint(HDC dc, const ControlModel& model, ControlId root, SIZE client,
                         const DisplayScale& scale) {
    scale_ = scale;
    RECT all{0, 0, client.cx, client.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // Children are gathered in model order, so later controls paint over earlier ones; the root
    // itself is not painted, only what lies under it.
    std::vector<std::vector<ControlId>> children(model.size());
    for (ControlId id = 0; id < model.size(); ++id) {
        if (model[id].parent) children[*model[id].parent].push_back(id);
    }
    PaintChildren(dc, model, children, root, POINT{0, 0}, all);
}

void ModelPainter::PaintChildren(HDC dc, const ControlModel& model,
                                 const std::vector<std::vector<ControlId>>& children,
                                 ControlId parent, POINT origin, const RECT& clip) {
    const Control& box = model[parent];
    const auto& list = children[parent];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Control& control = model[list[i]];
        if (!control.visible) continue;
        // Only the page whose position in the parent's child list equals pageIndex is shown; that
        // position counts every child, pages or not.
        if (control.kind == ControlKind::Page && static_cast<int>(i) != box.pageIndex) continue;
        const RECT units{origin.x + control.left, origin.y + control.top,
                         origin.x + control.left + control.width,
                         origin.y + control.top + control.height};
        // units stays in client model coordinates so children can offset from it; bounds is the
        // same box in pixels.
        const RECT bounds = ToDevice(units);
        RECT inner;
        // A control wholly outside its parent's visible part is skipped together with all its
        // children.
        if (!IntersectRect(&inner, &bounds, &clip) || Empty(inner)) continue;
        {
            // Scoped so the clip is restored before the children, which narrow the clip again
            // through their own recursion.
            SavedDc saved(dc);
            IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
            PaintControl(dc, control, units, bounds);
        }
        // Children are placed from this control's model origin and clipped to its visible pixels.
        PaintChildren(dc, model, children, list[i], POINT{units.left, units.top}, inner);
    }
}

// Each edge is scaled on its own, so controls that share an edge in units also share it in pixels.
RECT ModelPainter::ToDevice(const RECT& units) const {
    return {scale_.ToDevice(units.left), scale_.ToDevice(units.top), scale_.ToDevice(units.right),
            scale_.ToDevice(units.bottom)};
}

void ModelPainter::PaintControl(HDC dc, const Control& control, const RECT& units,
                                const RECT& bounds) {
    switch (control.kind) {
        case ControlKind::Image:
            PaintImage(dc, control, units, bounds);
            break;
        case ControlKind::Label:
            PaintLabel(dc, control, bounds);
            break;
        case ControlKind::Bevel: {
            RECT edge = bounds;
            DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
            break;
        }
        default:
            // Panels, pages and the notebook show their parent's colour under their pictures.
            break;
    }
}

void ModelPainter::PaintImage(HDC dc, const Control& control, const RECT& units,
                              const RECT& bounds) {
    if (control.picture.empty()) return;
    // The picture decoded for the paint's density; without one nothing is drawn.
    const DecodedPicture* picture = pictures_.Find(control.picture, scale_.dpi());
    if (!picture || !picture->bitmap) return;
    // Stretched to the control, or at its own size: a picture larger than its control is cut at
    // the control's edges (the clip region).
    RECT whole = bounds;
    // An unstretched picture keeps its natural size, taken in model units from the base decode and
    // scaled like everything else.
    if (!control.stretch) {
        const DecodedPicture* base = pictures_.Find(control.picture);
        whole = ToDevice(
            RECT{units.left, units.top, units.left + base->width, units.top + base->height});
    }
    if (Empty(whole)) return;
    MemoryDC source(dc);
    Selection selected(source.get(), picture->bitmap.get());
    // A disabled picture shows dimmed, as its label does.
    constexpr BYTE kDimmed = 96;
    // Per-pixel alpha is combined with the constant alpha: 255 when enabled, 96 (about 38 percent)
    // when disabled.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, control.enabled ? BYTE{255} : kDimmed, AC_SRC_ALPHA};
    // The whole decoded bitmap is fitted into whole; the clip set by PaintChildren cuts anything
    // past the control.
    AlphaBlend(dc, whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top,
               source.get(), 0, 0, picture->width, picture->height, blend);
}

void ModelPainter::PaintLabel(HDC dc, const Control& control, const RECT& bounds) {
    if (control.caption.empty()) return;
    Selection selected(dc, LabelFont(dc, control));
    // Transparent, so whatever is already painted beneath shows around the glyphs.
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = ToWide(control.caption);
    const UINT flags = kLabelFlags | (control.wordWrap ? DT_WORDBREAK : 0);
    RECT r = bounds;
    const COLORREF own = ColorRefOf(control.font.color);
    // Drawn once, dimmed towards what lies under it: an engraved copy in the system's 3D
    // colours shows doubled, and brighter than the enabled text on a dark skin.
    SetTextColor(dc, control.enabled ? own : DisabledTextColor(own, GroundUnder(dc, bounds)));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
}

// Samples a 3 by 3 grid at quarters of the box; e.g. a box from 0 to 40 wide samples x = 10, 20
// and 30. Points outside the clip give CLR_INVALID and are skipped; if all are, the button-face
// colour stands in.
COLORREF ModelPainter::GroundUnder(HDC dc, const RECT& bounds) {
    // A few points across the box, before the text is drawn there.
    unsigned sum[3] = {0, 0, 0};
    unsigned count = 0;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const COLORREF pixel = GetPixel(dc, bounds.left + (bounds.right - bounds.left) * i / 4,
                                            bounds.top + (bounds.bottom - bounds.top) * j / 4);
            if (pixel == CLR_INVALID) continue;
            sum[0] += GetRValue(pixel);
            sum[1] += GetGValue(pixel);
            sum[2] += GetBValue(pixel);
            ++count;
        }
    }
    if (count == 0) return GetSysColor(COLOR_BTNFACE);
    return RGB(sum[0] / count, sum[1] / count, sum[2] / count);
}

void ModelPainter::PaintFocusMark(HDC dc, const RECT& units, const DisplayScale& scale) {
    constexpr COLORREF kDark = RGB(0x15, 0x18, 0x1D);
    constexpr COLORREF kAmber = RGB(0xF5, 0xB8, 0x3D);
    // At least one pixel per band, even when one unit scales down to zero.
    const int line = std::max(1, scale.ToDevice(1));
    // Just outside the control, so that the mark hides nothing of its picture.
    RECT ring{scale.ToDevice(units.left - 4), scale.ToDevice(units.top - 4),
              scale.ToDevice(units.right + 4), scale.ToDevice(units.bottom + 4)};
    // Four bands from the outside in, each `line` pixels thick: dark, amber twice, dark; every
    // FrameRect is followed by a one-pixel shrink.
    for (COLORREF color : {kDark, kAmber, kAmber, kDark}) {
        const UniqueBrush brush(CreateSolidBrush(color));
        for (int i = 0; i < line; ++i) {
            FrameRect(dc, &ring, brush.get());
            InflateRect(&ring, -1, -1);
        }
    }
}

void PaintWindowBuffered(HWND window, ModelPainter& painter, const ControlModel& model,
                         const std::optional<RECT>& focus) {
    // A throw while painting still gives the DCs and the bitmap back and ends the paint.
    PaintCycle paint(window);
    const HDC dc = paint.dc();
    RECT client;
    GetClientRect(window, &client);
    const SIZE size{client.right, client.bottom};
    // A zero-sized client has nothing to paint; the paint cycle still ends.
    if (size.cx > 0 && size.cy > 0) {
        MemoryDC buffer(dc);
        const UniqueGdiBitmap bitmap(CreateCompatibleBitmap(dc, size.cx, size.cy));
        Selection selected(buffer.get(), bitmap.get());
        // Control 0 is the root, painted at the window's own density.
        painter.Paint(buffer.get(), model, 0, size, DisplayScale(WindowDpi(window)));
        if (focus) painter.PaintFocusMark(buffer.get(), *focus, DisplayScale(WindowDpi(window)));
        // One copy to the screen, so the window never shows a half-painted state.
        BitBlt(dc, 0, 0, size.cx, size.cy, buffer.get(), 0, 0, SRCCOPY);
    }
}

}  // namespace tonedeck
