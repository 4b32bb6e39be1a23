/*
 * Turns the four-byte header at the start of an MPEG audio frame into version, layer, channels,
 * sample rate, bitrate and frame length, and uses that to tell whether a file's first bytes are
 * MPEG audio. ParseMpegFrameHeaderAt reads four bytes big-endian and hands them to
 * ParseMpegFrameHeader. LooksLikeMpegAudio accepts container marks first, then searches for a
 * frame whose successor belongs to the same stream.
 */
#include "library/MpegFrameHeader.h"

#include "library/ByteOrder.h"

namespace mivo {
namespace {

// kbit/s by bitrate index (1..14); index 0 (free format) and 15 are never accepted.
constexpr uint16_t kMpeg1Bitrates[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // Layer III
};
constexpr uint16_t kMpeg2Bitrates[3][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // Layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // Layer III
};
constexpr uint32_t kSampleRates[3][3] = {
    {44100, 48000, 32000},  // MPEG-1
    {22050, 24000, 16000},  // MPEG-2
    {11025, 12000, 8000},   // MPEG-2.5
};
constexpr size_t kRecognitionWindow = 4096;

}  // namespace

std::optional<MpegFrameHeader> ParseMpegFrameHeader(uint32_t header) {
  uint32_t layerBits = (header >> 17) & 3;
  uint32_t bitrateIndex = (header >> 12) & 15;
  uint32_t rateIndex = (header >> 10) & 3;
  // The sync word is the top eleven bits, all set.
  if ((header & 0xFFE00000u) != 0xFFE00000u || layerBits == 0 || bitrateIndex == 0 ||
      bitrateIndex == 15 || rateIndex == 3)
    return std::nullopt;

  MpegFrameHeader frame;
  // Bit 20 set picks MPEG-1 or MPEG-2 by bit 19; bit 20 clear gives version 3.
  if (header & (1u << 20))
    frame.version = (header & (1u << 19)) ? 1 : 2;
  else
    frame.version = 3;
  // Layer bits 3, 2 and 1 become Layer I, II and III.
  frame.layer = 4 - static_cast<int>(layerBits);
  frame.channels = ((header >> 6) & 3) == 3 ? 1 : 2;
  frame.sampleRate = kSampleRates[frame.version - 1][rateIndex];
  frame.bitrate = frame.version == 1 ? kMpeg1Bitrates[frame.layer - 1][bitrateIndex]
                                     : kMpeg2Bitrates[frame.layer - 1][bitrateIndex];
  uint32_t padding = (header >> 9) & 1;
  if (frame.layer == 1) {
    frame.frameLength = (12000 * frame.bitrate / frame.sampleRate + padding) * 4;
    frame.samplesPerFrame = 384;
  } else if (frame.version == 1) {
    // For example, 128 kbit/s at 44100 Hz gives 144000 * 128 / 44100 = 417 bytes, or 418 with
    // padding.
    frame.frameLength = 144000 * frame.bitrate / frame.sampleRate + padding;
    frame.samplesPerFrame = 1152;
  } else {
    frame.frameLength = 72000 * frame.bitrate / frame.sampleRate + padding;
    frame.samplesPerFrame = 576;
  }
  return frame;
}

std::optional<MpegFrameHeader> ParseMpegFrameHeaderAt(std::span<const uint8_t> bytes, size_t at) {
  // Testing `at` first keeps the subtraction from wrapping.
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  return ParseMpegFrameHeader(BigEndian32(bytes, at));
}

bool LooksLikeMpegAudio(std::span<const uint8_t> head) {
  head = head.first(std::min(head.size(), kRecognitionWindow));
  if (head.size() < 4) return false;
  if (HasBytes(head, 0, "ID3", 3)) return true;
  if (HasBytes(head, 0, "RIFF", 4)) {
    if (HasBytes(head, 8, "RMP3", 4)) return true;
    if (!HasBytes(head, 8, "WAVE", 4) || !HasBytes(head, 12, "fmt ", 4) || head.size() < 22)
      return false;
    uint32_t formatTag = LittleEndian16(head, 20);
    return formatTag == 0x55 || formatTag == 0x50;
  }
  for (size_t at = 0; at + 4 <= head.size(); ++at) {
    if (head[at] != 0xFF) continue;
    auto first = ParseMpegFrameHeaderAt(head, at);
    if (!first) continue;
    // When the next frame lies beyond the window, this yields nullopt and the candidate is passed
    // over.
    auto second = ParseMpegFrameHeaderAt(head, at + first->frameLength);
    if (second && second->SameStreamAs(*first)) return true;
  }
  return false;
}

}  // namespace mivo
