// The 96-dpi window on denser screens: edges to pixels and back, and the scaled pictures.

#include <gtest/gtest.h>

#include <utility>

#include "panel/window/picture_density.h"

namespace tonedeck {
namespace {

// ToDevice scales by dpi/96 and rounds halves upward. At 144 dpi, 3 units is 4.5 and gives 5, and
// -3 is -4.5 and gives -4. At 168 dpi, 1 unit is 1.75 and gives 2. A dpi of 0 or below acts as 96.
TEST(DisplayScale, EdgesScaleAndRound) {
    struct Case {
        int dpi, units, pixels;
    };
    const Case cases[] = {
        {96, 800, 800}, {144, 800, 1200}, {192, 800, 1600}, {120, 500, 625},
        {144, 1, 2},    {144, 3, 5},      {168, 1, 2},      {144, -1, -1},
        {144, -3, -4},  {0, 37, 37},      {-5, 37, 37},     {240, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayScale(c.dpi).ToDevice(c.units), c.pixels) << c.units << " at " << c.dpi;
    }
}

// ToModel inverts ToDevice. Each pixel, negative ones included, maps to the unit u with
// ToDevice(u) ≤ pixel < ToDevice(u + 1), so no pixel falls between units. The default scale is the
// identity.
TEST(DisplayScale, EveryPixelBelongsToTheUnitWhoseEdgesHoldIt) {
    for (int dpi : {96, 120, 144, 168, 192, 240, 288}) {
        const DisplayScale scale(dpi);
        for (int pixel = -400; pixel <= 2000; ++pixel) {
            const int unit = scale.ToModel(pixel);
            ASSERT_LE(scale.ToDevice(unit), pixel) << pixel << " at " << dpi;
            ASSERT_GT(scale.ToDevice(unit + 1), pixel) << pixel << " at " << dpi;
        }
    }
    EXPECT_TRUE(DisplayScale().Identity());
    EXPECT_FALSE(DisplayScale(144).Identity());
}

TEST(DisplayScale, PicturesDrawnForTheNextDensityUp) {
    // The picture set is the smallest of 100, 150 and 200 percent that reaches dpi/96, capped at
    // 200. For example 97 dpi needs 101% and gets 150, and 145 dpi needs about 151% and gets 200.
    const std::pair<int, int> cases[] = {{0, 100},   {96, 100},  {97, 150},  {120, 150},
                                         {144, 150}, {145, 200}, {192, 200}, {288, 200}};
    for (const auto& [dpi, percent] : cases) EXPECT_EQ(PictureDensityPercent(dpi), percent) << dpi;
    // The percent folder goes just before the file name, after either kind of separator. At 100
    // the path is unchanged.
    EXPECT_EQ(DensityVariantPath(u"C:\\P\\Skin\\Graphite\\knob.png", 150),
              u"C:\\P\\Skin\\Graphite\\150\\knob.png");
    EXPECT_EQ(DensityVariantPath(u"C:\\P\\Skin\\Graphite\\3D\\d3_left.png", 200),
              u"C:\\P\\Skin\\Graphite\\3D\\200\\d3_left.png");
    EXPECT_EQ(DensityVariantPath(u"knob.png", 200), u"200\\knob.png");
    EXPECT_EQ(DensityVariantPath(u"/data/Skin/Graphite/knob.png", 150),
              u"/data/Skin/Graphite/150/knob.png");
    EXPECT_EQ(DensityVariantPath(u"C:\\Skin\\knob.png", 100), u"C:\\Skin\\knob.png");
}

// Packs one pixel with blue in the lowest byte and alpha in the highest.
uint32_t Pixel(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    return b | (g << 8) | (r << 16) | (uint32_t{a} << 24);
}

TEST(ScalePremultiplied, KeepsFlatAreasAndBlendsEdges) {
    const uint32_t grey = Pixel(40, 40, 40, 128);
    // A 3×2 image of one colour scaled to 5×3 stays that exact colour in every pixel.
    const auto flat = ScalePremultiplied(std::vector<uint32_t>(6, grey), 3, 2, 5, 3);
    ASSERT_EQ(flat.size(), 15u);
    for (uint32_t p : flat) EXPECT_EQ(p, grey);

    // Black to white across two pixels, doubled: the ends stay, the middle blends.
    const uint32_t black = Pixel(0, 0, 0, 255), white = Pixel(255, 255, 255, 255);
    const auto ramp = ScalePremultiplied({black, white}, 2, 1, 4, 2);
    ASSERT_EQ(ramp.size(), 8u);
    EXPECT_EQ(ramp[0], black);
    EXPECT_EQ(ramp[3], white);
    // The low byte is blue. The middle pixels hold 64 and 191, about a quarter and three quarters
    // of the way from black to white.
    EXPECT_EQ(ramp[1] & 0xFF, 64u);
    EXPECT_EQ(ramp[2] & 0xFF, 191u);
    EXPECT_EQ(ramp[5], ramp[1]) << "rows alike";
    // Premultiplied stays valid: no colour above its alpha next to a transparent pixel.
    const auto edge = ScalePremultiplied({Pixel(200, 100, 50, 200), 0}, 2, 1, 3, 1);
    for (uint32_t p : edge) {
        for (int shift : {0, 8, 16}) EXPECT_LE((p >> shift) & 0xFF, p >> 24);
    }
}

TEST(ScalePremultiplied, RefusesWhatItCannotScale) {
    // Each of these gives an empty result: a zero-sized source, fewer pixels than width × height,
    // or a target width of 0.
    EXPECT_TRUE(ScalePremultiplied({}, 0, 0, 2, 2).empty());
    EXPECT_TRUE(ScalePremultiplied({1, 2}, 2, 2, 4, 4).empty()) << "fewer pixels than the size";
    EXPECT_TRUE(ScalePremultiplied({1}, 1, 1, 0, 3).empty());
}

}  // namespace
}  // namespace tonedeck
