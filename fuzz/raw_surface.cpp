// Raw surface files (the cached album thumbnails): the header checks, then the loaded picture drawn,
// scaled and warped, which must stay inside its buffers whatever the header said.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pixels/Blit.h"
#include "pixels/RawSurfaceFile.h"
#include "pixels/Scale.h"
#include "pixels/Warp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mivo;
  Surface surface;
  uint64_t time = 0;
  if (!ParseRawSurface(std::span<const uint8_t>(data, size), surface, time)) {
    if (surface.width() != 0 || surface.height() != 0) std::abort();
    return 0;
  }
  if (surface.pixelCount() * sizeof(uint16_t) > surface.pixelCapacity()) std::abort();
  Display display;
  display.SetUpBackBuffer(16, 12, kRgb565);
  for (const int rotation : {kRotation0, kRotation90}) {
    display.SetRotation(rotation);
    for (const uint32_t mode : {SRCCOPY, BLIT_BLEND, BLIT_KEY, BLIT_COVERKEY}) {
      Blit(display, surface, -3, -2, 0, 0, 1, 1, mode, 20);
      StretchColumn(display, surface, -1, -1, 20, 0, mode, 16);
    }
  }
  Surface scaled;
  Scale(kRgb565, scaled, surface, 7, 5, true, false);
  Surface warped;
  Warp(kRgb565, warped, surface, 0, 1, 6, 0, 0, 5, 6, 6, 0x10, true);
  return 0;
}
