#include "library/FlacReader.h"

#include "library/AudioRange.h"
#include "library/ByteOrder.h"
#include "library/FlacPicture.h"
#include "library/VorbisComment.h"

namespace mivo {
namespace {

constexpr uint8_t kStreamInfo = 0;
constexpr uint8_t kVorbisComment = 4;
constexpr uint8_t kPicture = 6;
constexpr uint8_t kInvalidBlock = 127;
constexpr uint8_t kLastBlockFlag = 0x80;
constexpr size_t kBlockHeader = 4;
// More blocks than an encoder or tagger writes; a longer walk means the data is not what it claims.
constexpr int kMaxBlocks = 1024;

// Where the "fLaC" marker is: at the start, or right after an ID3v2 tag.
std::optional<uint64_t> FindMarker(ByteSource& source) {
  auto isMarker = [&source](uint64_t at) { return HasBytes(source.ReadExactly(at, 4), 0, "fLaC", 4); };
  if (isMarker(0)) return 0;
  uint64_t afterTag = AudioStartAfterId3v2(source);
  if (afterTag != 0 && isMarker(afterTag)) return afterTag;
  return std::nullopt;
}

}  // namespace

// Sample rate (20 bits), channels - 1 (3), bits per sample - 1 (5), total samples (36), after
// the block and frame size limits.
std::optional<FlacStreamInfo> ParseFlacStreamInfo(std::span<const uint8_t> block) {
  if (block.size() < kFlacStreamInfoLength) return std::nullopt;
  FlacStreamInfo info;
  info.sampleRate = (uint32_t{block[10]} << 12) | (uint32_t{block[11]} << 4) | (block[12] >> 4);
  info.channels = ((block[12] >> 1) & 0x07) + 1;
  info.bitsPerSample = (((block[12] & 0x01) << 4) | (block[13] >> 4)) + 1;
  info.totalSamples = (uint64_t{block[13] & 0x0Fu} << 32) | BigEndian32(block, 14);
  if (info.sampleRate == 0) return std::nullopt;
  return info;
}

std::optional<FlacStream> ReadFlacStream(ByteSource& source) {
  auto marker = FindMarker(source);
  if (!marker) return std::nullopt;
  const uint64_t size = source.Size();
  FlacStream stream;
  uint64_t at = *marker + 4;
  bool last = false;
  for (int count = 0; count < kMaxBlocks && !last; ++count) {
    std::vector<uint8_t> header = source.ReadExactly(at, kBlockHeader);
    if (header.empty()) break;
    const uint8_t type = header[0] & 0x7F;
    last = (header[0] & kLastBlockFlag) != 0;
    FlacBlock block{at + kBlockHeader, BigEndian24(header, 1)};
    if (type == kInvalidBlock || block.length > size - block.offset) break;
    if (count == 0) {
      if (type != kStreamInfo || block.length < kFlacStreamInfoLength) return std::nullopt;
      auto info = ParseFlacStreamInfo(source.ReadExactly(block.offset, kFlacStreamInfoLength));
      if (!info) return std::nullopt;
      stream.info = *info;
    } else if (type == kVorbisComment && !stream.comment) {
      stream.comment = block;
    } else if (type == kPicture) {
      stream.pictures.push_back(block);
    }
    at = block.offset + block.length;
  }
  if (stream.info.sampleRate == 0) return std::nullopt;
  stream.audioStart = at;
  stream.bitrate = KilobitsPerSecond(size - at, stream.info.totalSamples, stream.info.sampleRate);
  return stream;
}

bool ReadFlacTags(ByteSource& source, const FlacStream& stream, bool wantPicture, TagInfo& info,
                  std::optional<std::vector<uint8_t>>& picture) {
  CoverChoice covers;
  if (wantPicture) {
    for (const FlacBlock& block : stream.pictures) {
      if (covers.HasFrontCover()) break;
      std::vector<uint8_t> type = source.ReadExactly(block.offset, 4);
      if (type.empty() || !covers.Wants(BigEndian32(type, 0))) continue;
      covers.Offer(source.ReadExactly(block.offset, block.length));
    }
  }
  // Some taggers put the pictures into the comment as Ogg files have them; they come after the
  // PICTURE blocks.
  bool found = stream.comment && ParseVorbisComment(source.ReadExactly(stream.comment->offset, stream.comment->length),
                                                    info, wantPicture ? &covers : nullptr);
  if (wantPicture) picture = std::move(covers.Picture());
  return found;
}

}  // namespace mivo
