// Embedded pictures in the FLAC picture structure, which FLAC files store as PICTURE blocks and Ogg
// files as base64 METADATA_BLOCK_PICTURE comments, and the choice of the one an album shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mivo {

// The picture type of a front cover.
inline constexpr uint32_t kFrontCoverPicture = 3;

struct FlacPicture {
  uint32_t type = 0;
  std::span<const uint8_t> data;  // the picture file's bytes, inside the parsed structure
};

// nullopt when a length runs past the structure, the picture is empty, or it is only a link
// (MIME type "-->").
std::optional<FlacPicture> ParseFlacPicture(std::span<const uint8_t> structure);

// The first front cover, else the first picture at all. Offer pictures in file order; ask Wants
// first, so that a picture that cannot win is not even read.
class CoverChoice {
 public:
  bool Wants(uint32_t type) const { return !picture_ || (type == kFrontCoverPicture && type_ != kFrontCoverPicture); }
  bool HasFrontCover() const { return picture_ && type_ == kFrontCoverPicture; }
  // Takes the picture when it wins; false when the structure holds no usable picture.
  bool Offer(std::span<const uint8_t> structure);
  std::optional<std::vector<uint8_t>>& Picture() { return picture_; }

 private:
  uint32_t type_ = 0;
  std::optional<std::vector<uint8_t>> picture_;
};

}  // namespace mivo
