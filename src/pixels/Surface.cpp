/*
 * Manages a surface's buffers, which are vectors that only grow. Separate capacity fields record
 * how many bytes are in use, and a zero coverage capacity means no coverage plane. Width and
 * height are set only after growth has succeeded, and failed allocations come back as false
 * instead of exceptions.
 */
#include "pixels/Surface.h"

#include <cstring>
#include <new>

namespace mivo {

namespace {

template <typename T>
bool EnsureElements(std::vector<T>& store, size_t count) {
  // Never shrinks, so later smaller requests reuse the memory.
  if (store.size() >= count) return true;
  try {
    store.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

uint64_t PixelBytesFor(int32_t width, int32_t height) {
  // The 64-bit product cannot overflow for any pair of int32 sizes, so the comparisons against
  // kMaxSurfaceBytes hold.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * sizeof(uint16_t);
}

}  // namespace

std::span<const uint8_t> Surface::PixelBufferBytes() const {
  return {reinterpret_cast<const uint8_t*>(pixelStore_.data()), pixelCapacity_};
}

bool Surface::GrowPixels(uint64_t bytes) {
  if (bytes <= pixelCapacity_) return true;
  if (bytes > kMaxSurfaceBytes) return false;
  // (bytes + 1) / 2 rounds an odd byte count up to whole 16-bit elements; e.g. 5 bytes need 3.
  if (!EnsureElements(pixelStore_, static_cast<size_t>((bytes + 1) / sizeof(uint16_t)))) return false;
  pixelCapacity_ = static_cast<uint32_t>(bytes);
  return true;
}

bool Surface::GrowCoverage(uint64_t bytes) {
  if (bytes <= coverageCapacity_) return true;
  if (bytes > kMaxSurfaceBytes) return false;
  if (!EnsureElements(coverageStore_, static_cast<size_t>(bytes))) return false;
  coverageCapacity_ = static_cast<uint32_t>(bytes);
  return true;
}

bool Surface::Reshape(int32_t width, int32_t height, bool withCoverage) {
  if (width < 0 || height < 0) return false;
  const uint64_t pixelBytes = PixelBytesFor(width, height);
  if (!GrowPixels(pixelBytes)) return false;
  if (withCoverage) {
    // Coverage is one byte per pixel, half the pixel bytes.
    if (!GrowCoverage(pixelBytes / sizeof(uint16_t))) return false;
  } else {
    DropCoverage();
  }
  width_ = width;
  height_ = height;
  return true;
}

bool Surface::AssignPixelBytes(int32_t width, int32_t height, std::span<const uint8_t> bytes) {
  if (width < 0 || height < 0 || bytes.size() > kMaxSurfaceBytes) return false;
  if (PixelBytesFor(width, height) > bytes.size()) return false;
  if (!EnsureElements(pixelStore_, (bytes.size() + 1) / sizeof(uint16_t))) return false;
  // Skipped for an empty span, whose data pointer may be null.
  if (!bytes.empty()) std::memcpy(pixelStore_.data(), bytes.data(), bytes.size());
  pixelCapacity_ = static_cast<uint32_t>(bytes.size());
  DropCoverage();
  width_ = width;
  height_ = height;
  return true;
}

void Surface::Release(bool freeBuffers) {
  width_ = height_ = 0;
  pixelCapacity_ = coverageCapacity_ = 0;
  auxPicture_.reset();
  keptPicture_.reset();
  if (freeBuffers) {
    // Swapping with an empty vector gives the memory back, which clear alone would not.
    std::vector<uint16_t>().swap(pixelStore_);
    std::vector<uint8_t>().swap(coverageStore_);
  }
  std::vector<uint8_t>().swap(scratch_);
}

}  // namespace mivo
