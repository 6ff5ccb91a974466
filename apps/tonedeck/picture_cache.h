#pragma once
// The skin's pictures decoded by GDI+ into premultiplied 32-bit bitmaps, once per skin
// application, so that painting never touches the disk.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "panel/window/picture_source.h"
#include "platform/win32/gdi_handles.h"
#include "ports/file_system.h"

namespace tonedeck {

struct DecodedPicture {
    UniqueGdiBitmap bitmap;            // top-down, 32 bits per pixel, alpha premultiplied
    const uint32_t* pixels = nullptr;  // the bitmap's own bits
    int width = 0;
    int height = 0;
    unsigned generation = 0;
};

class PictureCache : public PictureSource {
  public:
    explicit PictureCache(FileSystem& files) : files_(files) {}

    // Decodes the file unless this skin application already did; throws FileLoadError naming
    // the file when it is missing or cannot be decoded.
    PictureSize Load(const std::u16string& path) override;
    // A new skin is about to be applied: its files are read afresh, once each.
    void BeginSkinApplication() { ++generation_; }
    // The decoded picture, or null when none was loaded for `path`.
    const DecodedPicture* Find(const std::u16string& path) const;
    // The same for a screen of `dpi`: scaled from the decoded one with filtering, once per
    // density and skin application.
    const DecodedPicture* Find(const std::u16string& path, int dpi) const;

  private:
    FileSystem& files_;
    std::map<std::u16string, DecodedPicture> pictures_;
    mutable std::map<std::pair<std::u16string, int>, DecodedPicture> scaled_;
    unsigned generation_ = 1;
};

}  // namespace tonedeck
