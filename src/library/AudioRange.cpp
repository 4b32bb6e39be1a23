/*
 * Finds the bytes of a music file that hold audio by stepping over an ID3v2 tag at the start and
 * an ID3v1 tag at the end. It also turns a byte count and a play length into a bitrate.
 */
#include "library/AudioRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "library/ByteOrder.h"
#include "library/Id3v1Reader.h"
#include "library/Id3v2Reader.h"

namespace mivo {

uint64_t AudioStartAfterId3v2(ByteSource& source) {
  std::vector<uint8_t> header = source.ReadExactly(0, kId3v2HeaderLength);
  if (header.size() != kId3v2HeaderLength || !HasBytes(header, 0, "ID3", 3)) return 0;
  // The stored syncsafe size leaves out the header, so the tag ends at the header length plus that
  // size; for example, size bytes 00 00 02 01 add 257.
  uint64_t tagEnd = kId3v2HeaderLength + Syncsafe32(header, 6);
  // Only a version 4 tag whose flags byte has bit 0x10 set carries a footer, and the footer is as
  // long as the header.
  if (header[3] == 4 && (header[5] & 0x10) != 0) tagEnd += kId3v2HeaderLength;  // footer
  return tagEnd <= source.Size() ? tagEnd : 0;
}

uint32_t KilobitsPerSecond(uint64_t audioBytes, uint64_t samples, uint32_t sampleRate) {
  if (samples == 0 || sampleRate == 0) return 0;
  const double seconds = static_cast<double>(samples) / sampleRate;
  const double kilobits = static_cast<double>(audioBytes) * 8 / seconds / 1000;
  // The value is clamped before rounding so the conversion cannot overflow. For example, 4,000,000
  // bytes playing 441,000 samples at 44100 Hz last 10 s, which gives 3200 kbit/s.
  return static_cast<uint32_t>(std::lround(std::min(kilobits, double{std::numeric_limits<uint32_t>::max()})));
}

AudioRange FindAudioRange(ByteSource& source) {
  AudioRange range{AudioStartAfterId3v2(source), source.Size()};
  if (range.Size() >= kId3v1Length) {
    // Only the three marker bytes at the start of the trailing kId3v1Length bytes are read.
    std::vector<uint8_t> trailer = source.ReadExactly(range.end - kId3v1Length, 3);
    if (HasBytes(trailer, 0, "TAG", 3)) range.end -= kId3v1Length;
  }
  return range;
}

}  // namespace mivo
