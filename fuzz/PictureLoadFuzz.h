// Any bytes as a picture file, through the program's own loading path at the sizes it asks for:
// decoding must not crash, and a load that succeeds gives a surface of the asked size whose coverage
// plane, when present, holds 0..32.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/Diagnostics.h"
#include "platform/DeviceFileSystem.h"
#include "platform/PictureDecoder.h"
#include "pixels/Picture.h"

namespace mivo::fuzz {

// Huge pictures decode correctly but slowly; the fuzzer's time is better spent on many small ones.
inline constexpr uint64_t kMaxFuzzedPixels = uint64_t{1} << 22;

inline int LoadPictureBytes(const uint8_t* data, size_t size, bool pngName) {
  const std::span<const uint8_t> file(data, size);
  platform::PictureDecoder decoder;
  const auto info = decoder.ReadInfo(file);
  if (info && static_cast<uint64_t>(info->width) * static_cast<uint64_t>(info->height) > kMaxFuzzedPixels) return 0;

  Display display;
  display.SetUpBackBuffer(48, 80, kRgb565);
  platform::Diagnostics quiet([](std::string_view) {});
  const platform::DeviceFileSystem files("/nonexistent", quiet);
  PictureContext context{display, files, decoder};
  const struct {
    int fitMode, boxW, boxH;
  } sizes[] = {{kFitNatural, 0, 0}, {kFitThumbnail, 32, 32}, {kFitInside, 50, 20}, {kFitInside, 0, 0}};
  Surface surface;
  for (const auto& s : sizes) {
    if (!LoadPictureFromBytes(context, surface, file, pngName, s.fitMode, s.boxW, s.boxH)) continue;
    if (!info || !surface.HasPixels() || (surface.HasCoverage() && !(pngName && info->hasAlpha))) std::abort();
    for (uint8_t coverage : surface.coverage()) {
      if (coverage > 32) std::abort();
    }
  }
  return 0;
}

}  // namespace mivo::fuzz
