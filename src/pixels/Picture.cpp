#include "pixels/Picture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "pixels/Scale.h"
#include "pixels/SurfaceCopy.h"

namespace mivo {
namespace {

// The file's bytes, in a buffer that is not cleared first (the read fills all of it).
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

bool ReadWholeFile(const platform::DeviceFileSystem& files, std::u16string_view path, FileBytes& bytes) {
  platform::BufferedFile file = files.OpenFile(path, "rb");
  const int64_t size = file ? file.Size() : -1;
  if (size <= 0 || static_cast<uint64_t>(size) > kMaxPictureFileBytes) return false;
  bytes.size = static_cast<size_t>(size);
  bytes.data = std::make_unique_for_overwrite<uint8_t[]>(bytes.size);
  return file.Read(bytes.data.get(), bytes.size) == bytes.size;
}

// The size a picture of width × height is shown at; false when it has no area.
bool TargetSize(const Display& display, int fitMode, int boxW, int boxH, int& width, int& height) {
  if (fitMode != kFitNatural && boxW == 0 && boxH == 0) {
    boxW = display.physicalWidth();
    boxH = display.physicalHeight();
    if (display.sideways()) std::swap(boxW, boxH);
  }
  if (fitMode == kFitInside) {
    FitInside(boxW, boxH, width, height);
  } else if (fitMode == kFitThumbnail) {
    ThumbnailSize(boxW, boxH, width, height);
  }
  return width > 0 && height > 0;
}

// The decoder's buffer holds exactly the surface's pixels, 4 bytes each (Decode's contract).
void StoreWithCoverage(const PixelFormat& format, std::span<const uint8_t> rgba, Surface& surface) {
  uint16_t* pixel = surface.pixels().data();
  uint8_t* coverage = surface.coverage().data();
  const uint8_t* in = rgba.data();
  for (size_t i = 0, n = std::min(surface.pixelCount(), rgba.size() / 4); i < n; ++i, in += 4) {
    pixel[i] = format.MakeColour(in[0], in[1], in[2]);
    coverage[i] = static_cast<uint8_t>((in[3] + 1) >> 3);
  }
}

void StoreOpaque(const PixelFormat& format, std::span<const uint8_t> rgba, Surface& surface) {
  uint16_t* pixel = surface.pixels().data();
  const uint8_t* in = rgba.data();
  for (size_t i = 0, n = std::min(surface.pixelCount(), rgba.size() / 4); i < n; ++i, in += 4) {
    pixel[i] = format.MakeColour(in[0], in[1], in[2]);
  }
}

}  // namespace

bool HasPngName(std::u16string_view path) {
  if (path.size() < 4) return false;
  std::u16string_view tail = path.substr(path.size() - 4);
  constexpr std::u16string_view kPng = u".png";
  return std::equal(tail.begin(), tail.end(), kPng.begin(), [](char16_t a, char16_t b) {
    return (a >= u'A' && a <= u'Z' ? static_cast<char16_t>(a + 32) : a) == b;
  });
}

void ThumbnailSize(int boxW, int boxH, int& w, int& h) {
  const int64_t m = std::max(boxW, boxH);
  if (m >= w || m >= h) return;
  const int64_t width = w;
  const int64_t height = h;
  // The picture's shorter scaled side becomes m. Both sides exceed m here, so the other side's
  // scaled length fits an int; a very thin picture keeps at least one pixel.
  if (boxH < boxW || (boxH == boxW && width >= height)) {
    w = static_cast<int>(std::max<int64_t>(1, width * m / height));
    h = static_cast<int>(m);
  } else {
    w = static_cast<int>(m);
    h = static_cast<int>(std::max<int64_t>(1, height * m / width));
  }
}

bool LoadPictureFromBytes(PictureContext& context, Surface& surface, std::span<const uint8_t> file, bool pngName,
                          int fitMode, int boxW, int boxH) {
  const std::optional<platform::PictureInfo> info = context.decoder.ReadInfo(file);
  if (!info) return false;
  int width = info->width;
  int height = info->height;
  if (!TargetSize(context.display, fitMode, boxW, boxH, width, height)) return false;
  const bool withCoverage = info->hasAlpha && pngName;
  surface.KeepPicture(nullptr);
  if (!surface.Reshape(width, height, withCoverage)) return false;
  const std::span<const uint8_t> rgba = context.decoder.Decode(file, width, height);
  if (rgba.empty()) {
    // Whatever the buffer held is not this picture: the surface must draw nothing.
    surface.MarkEmpty();
    return false;
  }
  const PixelFormat& format = context.display.pixelFormat();
  if (withCoverage) {
    StoreWithCoverage(format, rgba, surface);
  } else {
    StoreOpaque(format, rgba, surface);
  }
  return true;
}

bool LoadPicture(PictureContext& context, Surface& surface, std::optional<std::u16string_view> path, int fitMode,
                 int boxW, int boxH) {
  if (!path) return CaptureScreen(context.display, surface);
  FileBytes bytes;
  if (!ReadWholeFile(context.files, *path, bytes)) return false;
  return LoadPictureFromBytes(context, surface, {bytes.data.get(), bytes.size}, HasPngName(*path), fitMode, boxW,
                              boxH);
}

}  // namespace mivo
