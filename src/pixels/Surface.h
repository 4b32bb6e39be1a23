// A picture in the display's 16-bit pixel format, optionally with a coverage plane of 0..32 per pixel
// (0 transparent, 32 opaque).
//
// Buffers grow when an operation needs more than their capacity and never shrink, so redrawing with
// surfaces that have reached their sizes allocates nothing. An operation that cannot grow a buffer
// fails and leaves the surface as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace mivo {

// No surface or back buffer is allowed to grow beyond this many bytes per plane; a request for more
// fails like an allocation failure would (and a damaged size field cannot exhaust memory).
inline constexpr uint64_t kMaxSurfaceBytes = uint64_t{1} << 28;

class Surface {
 public:
  // A decoder's picture object that a surface keeps alive (released on the next load and with the
  // surface). Nothing here looks inside it.
  using PictureObject = std::shared_ptr<void>;

  Surface() = default;  // empty; allocates nothing

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  size_t pixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  bool HasPixels() const { return pixelCount() != 0; }
  // Bytes usable in the pixel buffer; at least width × height × 2.
  uint32_t pixelCapacity() const { return pixelCapacity_; }
  // Bytes usable in the coverage plane; 0 means the surface has no coverage plane.
  uint32_t coverageCapacity() const { return coverageCapacity_; }
  bool HasCoverage() const { return coverageCapacity_ != 0; }

  // width × height pixels, row-major, top row first, no padding.
  std::span<uint16_t> pixels() { return {pixelStore_.data(), pixelCount()}; }
  std::span<const uint16_t> pixels() const { return {pixelStore_.data(), pixelCount()}; }
  uint16_t* Row(int32_t y) { return pixelStore_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const uint16_t* Row(int32_t y) const {
    return pixelStore_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  // width × height coverage values in pixel order; empty without a coverage plane.
  std::span<uint8_t> coverage() { return {coverageStore_.data(), HasCoverage() ? pixelCount() : 0}; }
  std::span<const uint8_t> coverage() const { return {coverageStore_.data(), HasCoverage() ? pixelCount() : 0}; }
  uint8_t* CoverageRow(int32_t y) {
    return coverageStore_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  const uint8_t* CoverageRow(int32_t y) const {
    return coverageStore_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
  }
  // All pixelCapacity bytes of the pixel buffer, as held in memory (the raw surface file stores them).
  std::span<const uint8_t> PixelBufferBytes() const;

  // Makes the surface width × height, growing the pixel buffer and, when withCoverage, the coverage
  // plane; without it the coverage plane is dropped. Contents are left as they are. False (surface
  // unchanged) for a negative or too large size or when memory cannot be had.
  bool Reshape(int32_t width, int32_t height, bool withCoverage);
  // The coverage plane is dropped; its memory is kept for reuse.
  void DropCoverage() { coverageCapacity_ = 0; }
  // Makes the surface width × height with exactly these pixel bytes (capacity = their count), without
  // coverage. False (surface unchanged) when the bytes cannot hold width × height pixels.
  bool AssignPixelBytes(int32_t width, int32_t height, std::span<const uint8_t> bytes);
  // Sets width and height to 0 and keeps everything else (a failed load).
  void MarkEmpty() { width_ = height_ = 0; }

  // Width, height and both capacities become 0 and the picture objects are released; with
  // freeBuffers the buffers' memory is given back too. The scratch buffer is always freed.
  void Release(bool freeBuffers);

  const PictureObject& keptPicture() const { return keptPicture_; }
  void KeepPicture(PictureObject picture) { keptPicture_ = std::move(picture); }
  const PictureObject& auxPicture() const { return auxPicture_; }
  void SetAuxPicture(PictureObject picture) { auxPicture_ = std::move(picture); }
  std::vector<uint8_t>& scratch() { return scratch_; }

 private:
  bool GrowPixels(uint64_t bytes);
  bool GrowCoverage(uint64_t bytes);

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint16_t> pixelStore_;
  uint32_t pixelCapacity_ = 0;
  std::vector<uint8_t> coverageStore_;
  uint32_t coverageCapacity_ = 0;
  PictureObject auxPicture_;
  PictureObject keptPicture_;
  std::vector<uint8_t> scratch_;
};

}  // namespace mivo
