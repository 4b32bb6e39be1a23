#include "library/FlacPicture.h"

#include "library/ByteOrder.h"

namespace mivo {
namespace {

// A 32-bit big-endian length at `at`, then that many bytes; the offset after them, or nullopt.
std::optional<size_t> SkipCounted(std::span<const uint8_t> bytes, size_t at) {
  if (bytes.size() < 4 || at > bytes.size() - 4) return std::nullopt;
  uint32_t length = BigEndian32(bytes, at);
  if (length > bytes.size() - at - 4) return std::nullopt;
  return at + 4 + length;
}

}  // namespace

// Type, MIME type, description, width, height, depth, colours, then the picture data, each text
// and the data preceded by their 32-bit length.
std::optional<FlacPicture> ParseFlacPicture(std::span<const uint8_t> structure) {
  constexpr size_t kMimeAt = 4;
  constexpr size_t kDimensions = 16;
  auto descriptionAt = SkipCounted(structure, kMimeAt);
  if (!descriptionAt) return std::nullopt;
  if (HasBytes(structure, kMimeAt, "\0\0\0\3-->", 7)) return std::nullopt;
  auto dimensionsAt = SkipCounted(structure, *descriptionAt);
  if (!dimensionsAt || structure.size() - *dimensionsAt < kDimensions) return std::nullopt;
  size_t dataLengthAt = *dimensionsAt + kDimensions;
  auto end = SkipCounted(structure, dataLengthAt);
  if (!end || *end == dataLengthAt + 4) return std::nullopt;
  return FlacPicture{BigEndian32(structure, 0), structure.subspan(dataLengthAt + 4, *end - dataLengthAt - 4)};
}

bool CoverChoice::Offer(std::span<const uint8_t> structure) {
  auto picture = ParseFlacPicture(structure);
  if (!picture) return false;
  if (Wants(picture->type)) {
    type_ = picture->type;
    picture_.emplace(picture->data.begin(), picture->data.end());
  }
  return true;
}

}  // namespace mivo
