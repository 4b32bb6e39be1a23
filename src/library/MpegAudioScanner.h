// Finds where the MPEG audio of a file begins and how long it plays, reading only a few headers.
#pragma once

#include <cstdint>
#include <optional>

#include "library/ByteSource.h"
#include "library/MpegFrameHeader.h"

namespace mivo {

struct MpegStream {
  MpegFrameHeader firstFrame;
  uint64_t firstFrameOffset = 0;
  uint64_t sampleCount = 0;
  uint32_t bitrate = 0;  // kbit/s; the average for a VBR stream with a frame count
};

// nullopt when no two consecutive frames of one stream are found.
std::optional<MpegStream> ScanMpegStream(ByteSource& source);

}  // namespace mivo
