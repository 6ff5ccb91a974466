#pragma once
// The skin's pictures decoded by GDI+ into premultiplied 32-bit bitmaps. A skin application
// checks each file and keeps its size; the pixels are decoded when first painted and kept while
// the window shows, so that painting does not touch the disk. A hidden window lets them go.

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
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
    bool undecodable = false;  // a decode failed; not tried again until the next release
};

class PictureCache : public PictureSource {
  public:
    explicit PictureCache(FileSystem& files) : files_(files) {}

    // Checks the file unless this skin application already did; throws FileLoadError naming
    // the file when it is missing or broken.
    PictureSize Load(const std::u16string& path) override;
    // A new skin is about to be applied: its files are read afresh, once each, and the pixels
    // of the one it replaces go.
    void BeginSkinApplication() {
        ++generation_;
        ReleasePixels();
    }
    // Frees every decoded and scaled picture; the sizes stay for the layout.
    void ReleasePixels();
    // The picture loaded for `path`, its pixels decoded if they are not held; null when none was
    // loaded. Its bitmap is null when the file cannot be decoded.
    const DecodedPicture* Find(const std::u16string& path) const;
    // The load error for the first picture found undecodable since the last call, if any.
    std::optional<std::u16string> TakeDecodeFailure();
    // The same for a screen of `dpi`: scaled from the decoded one with filtering, once per
    // density and skin application.
    const DecodedPicture* Find(const std::u16string& path, int dpi) const;

  private:
    void DecodePixels(const std::u16string& path, DecodedPicture& picture) const;

    FileSystem& files_;
    // Their pixels are filled in by Find.
    mutable std::map<std::u16string, DecodedPicture> pictures_;
    mutable std::optional<std::u16string> decodeFailure_;
    mutable std::map<std::pair<std::u16string, int>, DecodedPicture> scaled_;
    unsigned generation_ = 1;
};

}  // namespace tonedeck
