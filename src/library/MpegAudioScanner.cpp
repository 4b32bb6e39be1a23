#include "library/MpegAudioScanner.h"

#include <algorithm>
#include <array>
#include <vector>

#include "library/AudioRange.h"
#include "library/ByteOrder.h"

namespace mivo {
namespace {

constexpr size_t kSearchStep = 512;
// A Fraunhofer VBRI header sits at a fixed place in the first frame, whatever the mode.
constexpr uint64_t kVbriOffset = 4 + 32;

std::optional<MpegFrameHeader> HeaderAt(ByteSource& source, uint64_t offset) {
  std::array<uint8_t, 4> bytes{};
  if (source.ReadAt(offset, bytes) != bytes.size()) return std::nullopt;
  return ParseMpegFrameHeaderAt(bytes, 0);
}

// A frame is only believed when the frame after it starts with a header of the same stream.
bool IsConfirmedFrame(ByteSource& source, uint64_t offset, const MpegFrameHeader& frame) {
  auto next = HeaderAt(source, offset + frame.frameLength);
  return next && next->SameStreamAs(frame);
}

// The first frame at or after `from`, searched for within kMaxSearchBytes: a tag followed by
// gigabytes of zeros is no MPEG file, and must not hold the main thread while it is read through.
std::optional<uint64_t> FindFirstFrame(ByteSource& source, uint64_t from) {
  std::array<uint8_t, kSearchStep + 3> window{};
  size_t carried = 0;  // bytes at the window's start kept from the previous step
  uint64_t windowStart = from;
  while (windowStart - from < kMaxSearchBytes) {
    size_t read = source.ReadAt(windowStart + carried, std::span(window).subspan(carried, kSearchStep));
    if (read == 0) return std::nullopt;
    size_t filled = carried + read;
    for (size_t i = 0; i + 4 <= filled; ++i) {
      if (window[i] != 0xFF) continue;
      auto frame = ParseMpegFrameHeaderAt(std::span(window).first(filled), i);
      if (frame && IsConfirmedFrame(source, windowStart + i, *frame)) return windowStart + i;
    }
    carried = std::min<size_t>(3, filled);
    std::copy(window.begin() + (filled - carried), window.begin() + filled, window.begin());
    windowStart += filled - carried;
  }
  return std::nullopt;
}

// Side information lies between the header and a Xing header: its size depends on whether the
// stream is MPEG-1 and on the channel count.
uint64_t SideInformationSize(const MpegFrameHeader& frame) {
  if (frame.version == 1) return frame.channels == 1 ? 17 : 32;
  return frame.channels == 1 ? 9 : 17;
}

// The frame count a VBR encoder left in the first frame; nullopt when there is none.
std::optional<uint32_t> VbrFrameCount(ByteSource& source, uint64_t frameOffset,
                                      const MpegFrameHeader& frame) {
  std::vector<uint8_t> xing = source.ReadExactly(frameOffset + 4 + SideInformationSize(frame), 12);
  // Encoders write the same header as "Info" in a constant-bitrate file. Its frame may have a higher
  // bitrate than the rest (when the header does not fit a frame of the stream's own bitrate), so the
  // count is the only sound length there too.
  const bool xingLayout = xing.size() == 12 && (HasBytes(xing, 0, "Xing", 4) || HasBytes(xing, 0, "Info", 4));
  if (xingLayout && (xing[7] & 1) != 0) {
    uint32_t frames = BigEndian32(xing, 8);
    if (frames != 0) return frames;
  }
  std::vector<uint8_t> vbri = source.ReadExactly(frameOffset + kVbriOffset, 18);
  if (vbri.size() == 18 && HasBytes(vbri, 0, "VBRI", 4)) {
    uint32_t frames = BigEndian32(vbri, 14);
    if (frames != 0) return frames;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MpegStream> ScanMpegStream(ByteSource& source) {
  AudioRange audio = FindAudioRange(source);
  auto offset = FindFirstFrame(source, audio.begin);
  if (!offset) return std::nullopt;
  MpegStream stream;
  stream.firstFrameOffset = *offset;
  stream.firstFrame = *HeaderAt(source, *offset);
  const MpegFrameHeader& frame = stream.firstFrame;
  stream.bitrate = frame.bitrate;

  uint64_t audioBytes = audio.Size();
  if (auto frames = VbrFrameCount(source, *offset, frame)) {
    stream.sampleCount = uint64_t{*frames} * frame.samplesPerFrame;
    uint64_t seconds = stream.sampleCount / frame.sampleRate;
    stream.bitrate = seconds == 0 ? 0 : static_cast<uint32_t>((audioBytes * 8 / seconds + 500) / 1000);
  } else {
    stream.sampleCount = audioBytes / frame.frameLength * frame.samplesPerFrame;
  }
  return stream;
}

}  // namespace mivo
