// The shipped skins' pictures as the panel decodes them (GDI+ under Wine).

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/tonedeck/gdiplus_session.h"
#include "apps/tonedeck/picture_cache.h"
#include "common/profile_io.h"
#include "common/text.h"
#include "panel/window/value_rules.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_profile_store.h"

namespace tonedeck {
namespace {

// Builds the Wine path of one shipped skin folder: "Z:" plus the source directory macro, with
// every '/' turned to '\', and a trailing backslash so a density folder or a file name can be
// appended directly.
std::u16string SkinFolder(const char16_t* skin) {
    std::u16string path = u"Z:" + Utf8ToU16(TONEDECK_SOURCE_DIR) + u"/data/Skin/" + skin + u"/";
    for (auto& c : path) c = c == u'/' ? u'\\' : c;
    return path;
}

// Field `index` (from 0) of a key of the skin's settings file.
std::u16string SkinField(ProfileStore& profiles, const std::u16string& folder,
                         const char16_t* section, const char16_t* key, std::size_t index) {
    std::u16string value;
    ReadProfileStringToBuffer(profiles, folder + u"SkinSetting.ini", section, key, value);
    // A missing key or one with too few fields gives an empty string instead of an out-of-range
    // read. The caller asserts on the file name it gets back.
    const std::vector<std::u16string> fields = SplitFields(value);
    return index < fields.size() ? fields[index] : std::u16string();
}

// The device picture shows while a device is connected and while none is: at no density may it
// carry the colour the skin gives the "connected" text.
TEST(ShippedArt, TheDevicePictureClaimsNoConnectionAtAnyDensity) {
    GdiplusSession gdiplus;
    Win32ProfileStore profiles;
    Win32FileSystem files;
    PictureCache pictures(files);
    for (const char16_t* skin : {u"Graphite", u"Porcelain"}) {
        const std::u16string folder = SkinFolder(skin);
        const std::u16string file = SkinField(profiles, folder, u"Main", u"DeviceActiveImage", 0);
        // Field 1 of LabelActive is taken as a number whose low byte is compared with red, the
        // next byte with green and the third with blue. For example, 0x0000FF00 means pure green.
        const auto connected = static_cast<uint32_t>(
            ParseInteger(SkinField(profiles, folder, u"MainLable", u"LabelActive", 1)));
        ASSERT_FALSE(file.empty()) << U16ToUtf8(skin);
        // The empty string is the skin folder itself. "150\" and "200\" are sub-folders of it
        // holding the same file name.
        for (const char16_t* density : {u"", u"150\\", u"200\\"}) {
            const std::u16string path = folder + density + file;
            const std::string what = U16ToUtf8(path);
            pictures.Load(path);
            const DecodedPicture* picture = pictures.Find(path);
            ASSERT_TRUE(picture && picture->bitmap) << what;

            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = picture->width;
            // A negative height asks GetDIBits for top-down rows. The count below does not depend
            // on row order.
            info.bmiHeader.biHeight = -picture->height;
            info.bmiHeader.biPlanes = 1;
            // With 32 bits and BI_RGB, each pixel fills exactly one uint32_t of the vector: blue
            // in the low byte, then green, red and alpha.
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            std::vector<uint32_t> pixels(
                static_cast<std::size_t>(picture->width * picture->height));
            HDC screen = GetDC(nullptr);
            const int rows = GetDIBits(screen, picture->bitmap.get(), 0, picture->height,
                                       pixels.data(), &info, DIB_RGB_COLORS);
            ReleaseDC(nullptr, screen);
            // A short read would leave the remaining pixels at zero alpha, which the loop skips.
            // The test would then pass without looking at them, so the row count must match.
            ASSERT_EQ(rows, picture->height) << what;

            // Up to 48 levels of difference per channel still count as the same colour.
            auto alike = [](int a, int b) { return std::abs(a - b) <= 48; };
            int claiming = 0;
            for (uint32_t pixel : pixels) {
                const int alpha = static_cast<int>(pixel >> 24);
                // Mostly transparent pixels cannot show a colour and are skipped. This also keeps
                // the divisor at 128 or more. Example: alpha 128 with a stored blue of 64 gives 64
                // * 255 / 128 = 127.
                if (alpha < 128) continue;
                // Premultiplied BGRA back to straight colour.
                const int blue = static_cast<int>(pixel & 0xFF) * 255 / alpha;
                const int green = static_cast<int>((pixel >> 8) & 0xFF) * 255 / alpha;
                const int red = static_cast<int>((pixel >> 16) & 0xFF) * 255 / alpha;
                // Example: with connected = 0x0000FF00, a straight pixel of red 10, green 230,
                // blue 20 is within 48 on every channel and is counted.
                if (alike(red, connected & 0xFF) && alike(green, (connected >> 8) & 0xFF) &&
                    alike(blue, (connected >> 16) & 0xFF)) {
                    ++claiming;
                }
            }
            EXPECT_EQ(claiming, 0) << what << " is drawn in the connected colour";
        }
    }
}

}  // namespace
}  // namespace tonedeck
