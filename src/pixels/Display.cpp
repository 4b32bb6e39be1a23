/*
 * Holds the back buffer and the logical-to-physical mapping: SetUpBackBuffer sets the sizes and
 * byte steps, and SetRotation derives the logical origin, element steps and logical size from
 * them. Selection and presenting report failures through lastError_.
 */
#include "pixels/Display.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "pixels/Surface.h"

namespace mivo {

bool Display::SetUpBackBuffer(int width, int height, PixelFormat format) {
  // Negative sides count as 0 and the product is taken in 64 bits, so no size wraps before the
  // kMaxSurfaceBytes check.
  const uint64_t bytes =
      static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(height, 0)) * sizeof(uint16_t);
  if (width <= 0 || height <= 0 || bytes > kMaxSurfaceBytes) {
    lastError_ = kErrorNoBackBufferMemory;
    return false;
  }
  // Allocating into a local and moving it in only on success leaves the old buffer and sizes as
  // they were when allocation fails.
  std::vector<uint16_t> buffer;
  try {
    buffer.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    lastError_ = kErrorNoBackBufferMemory;
    return false;
  }
  backBuffer_ = std::move(buffer);
  format_ = format;
  width_ = width;
  height_ = height;
  xStepBytes_ = sizeof(uint16_t);
  yStepBytes_ = width * static_cast<int>(sizeof(uint16_t));
  // Recomputes the logical fields from the new size; without it they would still describe the old
  // buffer.
  SetRotation(kRotation0);
  return true;
}

bool Display::SetRotation(int code) {
  const ptrdiff_t xs = xStepBytes_ / static_cast<ptrdiff_t>(sizeof(uint16_t));
  const ptrdiff_t ys = yStepBytes_ / static_cast<ptrdiff_t>(sizeof(uint16_t));
  // Corner offsets in elements. For 240 × 320, xs is 1 and ys is 240. At 90° the origin is
  // bottomLeft 76560 with an x step of −240, so logical x 319 reaches element 0 and logical y runs
  // along a physical row.
  const ptrdiff_t topRight = xs * (width_ - 1);
  const ptrdiff_t bottomRight = height_ * ys - xs;
  const ptrdiff_t bottomLeft = ys * (height_ - 1);
  switch (code) {
    case kRotation0:
      logicalOrigin_ = 0;
      logicalXStep_ = xs;
      logicalYStep_ = ys;
      break;
    case kRotation90:
      logicalOrigin_ = static_cast<size_t>(std::max<ptrdiff_t>(bottomLeft, 0));
      logicalXStep_ = -ys;
      logicalYStep_ = xs;
      break;
    case kRotation180:
      logicalOrigin_ = static_cast<size_t>(std::max<ptrdiff_t>(bottomRight, 0));
      logicalXStep_ = -xs;
      logicalYStep_ = -ys;
      break;
    case kRotation270:
      logicalOrigin_ = static_cast<size_t>(std::max<ptrdiff_t>(topRight, 0));
      logicalXStep_ = ys;
      logicalYStep_ = -xs;
      break;
    default:
      return false;
  }
  // Stored before sideways() reads it, so the logical size follows the new code.
  rotation_ = code;
  const bool turned = sideways();
  logicalWidth_ = turned ? height_ : width_;
  logicalHeight_ = turned ? width_ : height_;
  return true;
}

void Display::Clear(uint8_t value) {
  if (!backBuffer_.empty()) std::memset(backBuffer_.data(), value, byteSize());
}

std::optional<Brush> Display::Select(std::optional<Brush>& slot, const Brush* object, uint32_t kind) {
  if (object == nullptr) {
    lastError_ = kErrorNullObject;
    return std::nullopt;
  }
  // A wrong kind sets no error. A first selection also returns nothing, because the slot was
  // empty.
  if (object->kind != kind) return std::nullopt;
  return std::exchange(slot, *object);
}

std::optional<Brush> Display::SelectBrush(const Brush* brush) { return Select(brush_, brush, kBrushKind); }

std::optional<Pen> Display::SelectPen(const Pen* pen) { return Select(pen_, pen, kPenKind); }

bool Display::Present() {
  // Suspension is checked first, so a suspended display without a presenter reports
  // kErrorSuspended.
  if (suspended_) {
    lastError_ = kErrorSuspended;
    return false;
  }
  if (!presenter_) {
    lastError_ = kErrorNoOutputPath;
    return false;
  }
  return presenter_(*this);
}

}  // namespace mivo
