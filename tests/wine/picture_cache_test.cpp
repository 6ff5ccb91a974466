// The skin's pictures are checked when a skin is applied but decoded only when painted, and let go
// while the window is hidden: a panel in the tray holds no pixels.

#include "apps/tonedeck/picture_cache.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "apps/tonedeck/gdiplus_session.h"
#include "common/text.h"
#include "panel/window/window_errors.h"
#include "platform/sim/sim_file_system.h"
#include "platform/win32/win32_file_system.h"

namespace tonedeck {
namespace {

// Exists only in the simulated file system; each test puts its own bytes under this name before
// loading it.
const std::u16string kPicture = u"C:\\Skin\\knob.png";

// Reads a picture from the source tree through the real Win32 adapter. The Z: prefix and the
// slash-to-backslash loop turn the source folder's path into a Windows path. A failed read records
// a failure naming the file and returns whatever bytes were read.
std::vector<uint8_t> ShippedPicture(const char* name) {
    std::u16string path =
        u"Z:" + Utf8ToU16(TONEDECK_SOURCE_DIR) + u"/data/Skin/Graphite/" + Utf8ToU16(name);
    for (auto& c : path) c = c == u'/' ? u'\\' : c;
    Win32FileSystem files;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(files.ReadWholeFile(path, bytes), FileReadStatus::Ok) << name;
    return bytes;
}

// The same file with its image data scrambled: every chunk still in place, so only a decode can
// tell.
std::vector<uint8_t> ScrambledImageData(std::vector<uint8_t> png) {
    // Walks the PNG chunks after the 8-byte signature. Each chunk is a 4-byte big-endian length, a
    // 4-byte type, the data and a 4-byte CRC, hence the step of 12 + length. For example, a
    // 13-byte IHDR at 8 puts the next chunk at 33. Only IDAT data bytes are XORed.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length =
            (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT") {
            for (std::size_t i = 0; i < length; ++i) png[at + 8 + i] ^= 0x5A;
        }
        at += 12 + length;
    }
    return png;
}

// pictures_ is built from files_, which is declared before it and so is constructed first;
// gdiplus_ is declared first of all.
class PictureCacheTest : public ::testing::Test {
  protected:
    GdiplusSession gdiplus_;
    SimFileSystem files_;
    PictureCache pictures_{files_};
};

TEST_F(PictureCacheTest, PixelsAreDecodedWhenFirstAskedForAndAgainAfterARelease) {
    files_.PutFile(kPicture, ShippedPicture("knob.png"));
    const PictureSize size = pictures_.Load(kPicture);
    ASSERT_GT(size.width, 0);

    const DecodedPicture* first = pictures_.Find(kPicture);
    ASSERT_TRUE(first && first->bitmap && first->pixels);
    EXPECT_EQ(first->width, size.width);
    // The pixel values are copied out because the pointer is not relied on after ReleasePixels.
    const std::vector<uint32_t> pixels(first->pixels, first->pixels + size.width * size.height);

    pictures_.ReleasePixels();
    const DecodedPicture* again = pictures_.Find(kPicture);
    ASSERT_TRUE(again && again->bitmap && again->pixels);
    EXPECT_EQ(std::vector<uint32_t>(again->pixels, again->pixels + size.width * size.height),
              pixels);
    // No failure is pending after two successful decodes.
    EXPECT_FALSE(pictures_.TakeDecodeFailure());
}

TEST_F(PictureCacheTest, ApplyingASkinDecodesNothing) {
    files_.PutFile(kPicture, ShippedPicture("knob.png"));
    pictures_.Load(kPicture);
    // Had the skin application decoded it, the pixels would still be there.
    files_.RemoveFile(kPicture);
    // The file is gone, so a decode now can only fail; a null bitmap shows Load kept no decoded
    // pixels.
    const DecodedPicture* picture = pictures_.Find(kPicture);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->bitmap);
}

TEST_F(PictureCacheTest, APictureThatCannotBeDecodedIsToldOnceByName) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytesWhenPainted;
    };
    const std::vector<uint8_t> knob = ShippedPicture("knob.png");
    const Case cases[] = {
        {"image data scrambled", ScrambledImageData(knob)},
        {"replaced by a picture of another size", ShippedPicture("main_back.png")},
        {"removed", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh cache per case, so one case's pending failure cannot reach the next. files_ is
        // shared, so each case first puts the good knob back.
        PictureCache pictures(files_);
        files_.PutFile(kPicture, knob);
        pictures.Load(kPicture);
        if (c.bytesWhenPainted.empty()) {
            files_.RemoveFile(kPicture);
        } else {
            files_.PutFile(kPicture, c.bytesWhenPainted);
        }
        // Painting twice must still show no bitmap, yet the two TakeDecodeFailure checks below
        // allow one message in all.
        for (int paint = 0; paint < 2; ++paint) {
            const DecodedPicture* picture = pictures.Find(kPicture);
            ASSERT_TRUE(picture);
            EXPECT_FALSE(picture->bitmap);
        }
        EXPECT_EQ(pictures.TakeDecodeFailure(),
                  u"Cannot load picture \"" + kPicture + u"\": the picture cannot be decoded.");
        EXPECT_FALSE(pictures.TakeDecodeFailure());
    }
}

TEST_F(PictureCacheTest, ABrokenFileStillFailsTheSkinApplicationByName) {
    // Halving the file is expected to make Load itself throw a FileLoadError whose text contains
    // the path. FAIL runs only if Load returned.
    std::vector<uint8_t> cut = ShippedPicture("knob.png");
    cut.resize(cut.size() / 2);
    files_.PutFile(kPicture, cut);
    try {
        pictures_.Load(kPicture);
        FAIL() << "a cut picture was accepted";
    } catch (const FileLoadError& error) {
        EXPECT_NE(error.Text().find(kPicture), std::u16string::npos);
    }
}

}  // namespace
}  // namespace tonedeck
