// The four-byte header that starts every MPEG audio frame (Layer I, II, III; MPEG-1, 2 and 2.5).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace mivo {

struct MpegFrameHeader {
  int version = 0;  // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
  int layer = 0;    // 1..3
  int channels = 0;
  uint32_t sampleRate = 0;  // Hz
  uint32_t bitrate = 0;     // kbit/s
  uint32_t frameLength = 0;  // bytes, header included
  uint32_t samplesPerFrame = 0;

  // Two frames belong to one stream when these agree.
  bool SameStreamAs(const MpegFrameHeader& other) const {
    return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
  }
};

// nullopt for a header with no sync, a reserved layer, a free-format or bad bitrate, or a reserved
// sample rate.
std::optional<MpegFrameHeader> ParseMpegFrameHeader(uint32_t header);
// The header at `at`, when four bytes are there.
std::optional<MpegFrameHeader> ParseMpegFrameHeaderAt(std::span<const uint8_t> bytes, size_t at);

// Whether the first bytes of a file (up to 4096) show MPEG audio: an "ID3" tag, a RIFF file carrying
// MPEG ("RMP3", or a WAVE format 0x50/0x55), or two consecutive frames of one stream.
bool LooksLikeMpegAudio(std::span<const uint8_t> head);

}  // namespace mivo
