// FLAC files: the "fLaC" marker (after an ID3v2 tag when one is present), then a walk over the
// metadata blocks, each checked against the file size: STREAMINFO for the duration, where the
// VORBIS_COMMENT and PICTURE blocks are, and where the audio frames begin.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "library/ByteSource.h"
#include "library/TagInfo.h"

namespace mivo {

inline constexpr size_t kFlacStreamInfoLength = 34;

struct FlacStreamInfo {
  uint32_t sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  uint64_t totalSamples = 0;  // 0 when the encoder did not know it
};

// The STREAMINFO block's content; nullopt when it is too short or names no sample rate.
std::optional<FlacStreamInfo> ParseFlacStreamInfo(std::span<const uint8_t> block);

struct FlacBlock {
  uint64_t offset = 0;  // of the content, after the four-byte block header
  uint32_t length = 0;
};

struct FlacStream {
  FlacStreamInfo info;
  uint64_t audioStart = 0;  // after the last metadata block
  uint32_t bitrate = 0;     // kbit/s, from the bytes from audioStart to the end of the file
  std::optional<FlacBlock> comment;  // the first VORBIS_COMMENT
  std::vector<FlacBlock> pictures;
};

// nullopt when the file is not FLAC: no marker, or no STREAMINFO as the first block.
std::optional<FlacStream> ReadFlacStream(ByteSource& source);

// Texts from the VORBIS_COMMENT block into `info`; with `wantPicture`, the first front cover among
// the PICTURE blocks (else the first of them) as the bytes of its picture file. False when the
// file has no readable VORBIS_COMMENT block.
bool ReadFlacTags(ByteSource& source, const FlacStream& stream, bool wantPicture, TagInfo& info,
                  std::optional<std::vector<uint8_t>>& picture);

}  // namespace mivo
