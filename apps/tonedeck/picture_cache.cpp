#include "apps/tonedeck/picture_cache.h"

#include <algorithm>

#include "panel/window/picture_density.h"

// GDI+ needs the COM stream and property types first.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <propidl.h>
#include <shlwapi.h>
#include <gdiplus.h>
// clang-format on

#include <cstring>

#include "common/text.h"
#include "common/user_file.h"
#include "panel/window/window_errors.h"
#include "platform/win32/com_ref.h"

namespace tonedeck {

namespace {

struct ImageDispose {
    void operator()(Gdiplus::GpBitmap* image) const {
        Gdiplus::DllExports::GdipDisposeImage(image);
    }
};

FileLoadError CannotLoad(const std::u16string& path, const std::u16string& why) {
    return FileLoadError(u"Cannot load picture \"" + path + u"\": " + why + u".");
}

UniqueGdiBitmap CreateTopDownDib(int width, int height, void*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bits = nullptr;
    UniqueGdiBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bits) return nullptr;
    return bitmap;
}

// The pixels as a premultiplied DIB section; null when GDI+ cannot decode them.
UniqueGdiBitmap Decode(const std::vector<uint8_t>& bytes, int& width, int& height) {
    const auto stream =
        ComRef<IStream>::Adopt(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
    if (!stream) return nullptr;
    Gdiplus::GpBitmap* raw = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream.Get(), &raw) != Gdiplus::Ok) {
        return nullptr;
    }
    std::unique_ptr<Gdiplus::GpBitmap, ImageDispose> image(raw);
    UINT w = 0;
    UINT h = 0;
    Gdiplus::DllExports::GdipGetImageWidth(image.get(), &w);
    Gdiplus::DllExports::GdipGetImageHeight(image.get(), &h);
    if (w == 0 || h == 0) return nullptr;

    void* bits = nullptr;
    UniqueGdiBitmap bitmap = CreateTopDownDib(static_cast<int>(w), static_cast<int>(h), bits);
    if (!bitmap || !bits) return nullptr;

    // GDI+ writes the pixels straight into the DIB section in the layout AlphaBlend wants.
    Gdiplus::BitmapData data{};
    data.Width = w;
    data.Height = h;
    data.Stride = static_cast<INT>(w * 4);
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = bits;
    Gdiplus::GpRect rect(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    const UINT mode = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
    if (Gdiplus::DllExports::GdipBitmapLockBits(image.get(), &rect, mode, PixelFormat32bppPARGB,
                                                &data) != Gdiplus::Ok) {
        return nullptr;
    }
    Gdiplus::DllExports::GdipBitmapUnlockBits(image.get(), &data);
    GdiFlush();
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return bitmap;
}

// The DIB section's own bits; null when Windows does not describe it as one.
const uint32_t* PixelsOf(HBITMAP bitmap) {
    DIBSECTION section{};
    if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return nullptr;
    return static_cast<const uint32_t*>(section.dsBm.bmBits);
}

// The file's pixels when it reads, passes the header check and decodes; null otherwise.
UniqueGdiBitmap DecodeFile(FileSystem& files, const std::u16string& path, int& width, int& height) {
    std::vector<uint8_t> bytes;
    if (files.ReadPictureFile(path, bytes) != FileReadStatus::Ok ||
        !ReadPictureHeader(PictureFormatFor(path), bytes).ok) {
        return nullptr;
    }
    return Decode(bytes, width, height);
}

}  // namespace

PictureSize PictureCache::Load(const std::u16string& path) {
    auto found = pictures_.find(path);
    if (found != pictures_.end() && found->second.generation == generation_) {
        return {found->second.width, found->second.height};
    }
    std::vector<uint8_t> bytes;
    if (const FileReadStatus status = files_.ReadPictureFile(path, bytes);
        status == FileReadStatus::TooLarge) {
        throw FileLoadError(FileProblemText(path, ReadFailure(status, kPictureFileCap)));
    } else if (status != FileReadStatus::Ok) {
        throw FileLoadError(u"Cannot open file \"" + path + u"\".");
    }
    // The header check names what is wrong with a broken file; GDI+ only says that it failed.
    // The pixels wait for the first paint: a panel that starts in the tray never needs them.
    PictureInfo info = ReadPictureHeader(PictureFormatFor(path), bytes);
    if (!info.ok) throw CannotLoad(path, Utf8ToU16(info.problem));
    DecodedPicture picture;
    picture.width = info.width;
    picture.height = info.height;
    picture.generation = generation_;
    pictures_[path] = std::move(picture);
    return {info.width, info.height};
}

void PictureCache::ReleasePixels() {
    for (auto& entry : pictures_) {
        entry.second.bitmap.reset();
        entry.second.pixels = nullptr;
        entry.second.undecodable = false;
    }
    scaled_.clear();
}

std::optional<std::u16string> PictureCache::TakeDecodeFailure() {
    std::optional<std::u16string> failure = std::move(decodeFailure_);
    decodeFailure_.reset();
    return failure;
}

void PictureCache::DecodePixels(const std::u16string& path, DecodedPicture& picture) const {
    int width = 0;
    int height = 0;
    // The file may have changed since the skin was applied: it must still be the same picture.
    UniqueGdiBitmap bitmap = DecodeFile(files_, path, width, height);
    const uint32_t* pixels = bitmap ? PixelsOf(bitmap.get()) : nullptr;
    if (!pixels || width != picture.width || height != picture.height) {
        picture.undecodable = true;
        if (!decodeFailure_) {
            decodeFailure_ = CannotLoad(path, u"the picture cannot be decoded").Text();
        }
        return;
    }
    picture.bitmap = std::move(bitmap);
    picture.pixels = pixels;
}

const DecodedPicture* PictureCache::Find(const std::u16string& path) const {
    auto found = pictures_.find(path);
    if (found == pictures_.end()) return nullptr;
    DecodedPicture& picture = found->second;
    if (!picture.bitmap && !picture.undecodable) DecodePixels(path, picture);
    return &picture;
}

const DecodedPicture* PictureCache::Find(const std::u16string& path, int dpi) const {
    const DecodedPicture* base = Find(path);
    const DisplayScale scale(dpi);
    if (!base || scale.Identity() || !base->pixels) return base;
    const auto key = std::make_pair(path, scale.dpi());
    auto found = scaled_.find(key);
    if (found != scaled_.end() && found->second.generation == base->generation) {
        return &found->second;
    }
    const int width = std::max(1, scale.ToDevice(base->width));
    const int height = std::max(1, scale.ToDevice(base->height));
    // The picture the skin drew for this density when it has one, else the 100 % one; either is
    // brought to the exact size with filtering.
    DecodedPicture drawn;
    const DecodedPicture* source = base;
    const std::u16string variant = DensityVariantPath(path, PictureDensityPercent(dpi));
    if (variant != path) {
        drawn.bitmap = DecodeFile(files_, variant, drawn.width, drawn.height);
        if (drawn.bitmap) drawn.pixels = PixelsOf(drawn.bitmap.get());
        if (drawn.pixels) source = &drawn;
    }
    if (source != base && source->width == width && source->height == height) {
        drawn.generation = base->generation;
        return &(scaled_[key] = std::move(drawn));
    }
    const std::size_t count = static_cast<std::size_t>(source->width) * source->height;
    const std::vector<uint32_t> pixels =
        ScalePremultiplied(std::vector<uint32_t>(source->pixels, source->pixels + count),
                           source->width, source->height, width, height);
    void* bits = nullptr;
    DecodedPicture picture;
    picture.bitmap = CreateTopDownDib(width, height, bits);
    // Without memory for the larger copy the picture still shows, stretched plainly.
    if (!picture.bitmap || pixels.empty()) return base;
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    GdiFlush();
    picture.pixels = static_cast<const uint32_t*>(bits);
    picture.width = width;
    picture.height = height;
    picture.generation = base->generation;
    return &(scaled_[key] = std::move(picture));
}

}  // namespace tonedeck
