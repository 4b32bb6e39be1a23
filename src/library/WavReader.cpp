#include "library/WavReader.h"

#include <algorithm>
#include <array>

#include "library/ByteOrder.h"

namespace mivo {
namespace {

constexpr size_t kChunkHeader = 8;
constexpr uint32_t kMaxBlockAlign = 4096;
// Largest "fmt " block worth reading: WAVEFORMATEX with the biggest extra part it can announce.
constexpr size_t kMaxFormatBlock = 18 + 0xFFFF;

struct Chunk {
  std::array<uint8_t, kChunkHeader> header{};
  bool Is(const char* id) const { return HasBytes(header, 0, id, 4); }
  uint32_t Size() const { return LittleEndian32(header, 4); }
  // RIFF chunks are word-aligned: an odd-sized chunk is followed by a pad byte.
  uint64_t Span() const { return kChunkHeader + uint64_t{Size()} + (Size() & 1); }
};

std::optional<Chunk> ChunkAt(ByteSource& source, uint64_t offset) {
  Chunk chunk;
  if (source.ReadAt(offset, chunk.header) != kChunkHeader) return std::nullopt;
  return chunk;
}

bool HasPrintableId(const Chunk& chunk) {
  return std::all_of(chunk.header.begin(), chunk.header.begin() + 4,
                     [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

std::optional<uint64_t> FindFormatChunk(ByteSource& source) {
  std::vector<uint8_t> riff = source.ReadExactly(0, 12);
  if (riff.empty() || !HasBytes(riff, 0, "RIFF", 4) || !HasBytes(riff, 8, "WAVE", 4)) return std::nullopt;
  uint64_t offset = 12;
  while (auto chunk = ChunkAt(source, offset)) {
    if (chunk->Is("fmt ")) return offset;
    offset += chunk->Span();
  }
  return std::nullopt;
}

struct DataChunk {
  uint64_t offset = 0;
  uint64_t size = 0;
  std::optional<uint32_t> factSamples;
};

// After the format: an optional "fact" with the sample count, then the first non-empty "data".
// Well-formed chunks are stepped over whole; anything else is slid over a byte at a time until
// the walk finds its footing again.
std::optional<DataChunk> FindDataChunk(ByteSource& source, uint64_t offset) {
  DataChunk data;
  const uint64_t fileSize = source.Size();
  while (auto chunk = ChunkAt(source, offset)) {
    uint64_t contentStart = offset + kChunkHeader;
    if (chunk->Is("data")) {
      if (chunk->Size() != 0) {
        data.offset = contentStart;
        data.size = std::min<uint64_t>(chunk->Size(), fileSize - contentStart);
        return data;
      }
      offset = contentStart;
    } else if (chunk->Is("fact") && chunk->Size() == 4) {
      std::vector<uint8_t> count = source.ReadExactly(contentStart, 4);
      if (count.size() == 4) data.factSamples = LittleEndian32(count, 0);
      offset = contentStart + 4;
    } else if (HasPrintableId(*chunk) && offset + chunk->Span() <= fileSize) {
      offset += chunk->Span();
    } else {
      offset += 1;
    }
  }
  return std::nullopt;
}

uint64_t SampleCount(const platform::WaveFormat& format, const DataChunk& data) {
  if (format.Encoding() == platform::WAVE_FORMAT_PCM) {
    uint64_t bytesPerFrame = uint64_t{format.bitsPerSample} * format.channels / 8;
    return bytesPerFrame == 0 ? 0 : data.size / bytesPerFrame;
  }
  if (data.factSamples) return *data.factSamples;
  if (format.avgBytesPerSec == 0) return 0;
  return data.size / format.avgBytesPerSec * format.samplesPerSec;
}

}  // namespace

std::optional<WavStream> ReadWavStream(ByteSource& source, const platform::AudioCompressionManager& acm) {
  auto formatOffset = FindFormatChunk(source);
  if (!formatOffset) return std::nullopt;
  auto formatChunk = ChunkAt(source, *formatOffset);
  size_t blockLength = std::min<size_t>(formatChunk->Size(), kMaxFormatBlock);
  auto format = platform::WaveFormat::FromBytes(source.ReadExactly(*formatOffset + kChunkHeader, blockLength));
  if (!format || format->blockAlign > kMaxBlockAlign) return std::nullopt;
  auto pcm = acm.SuggestPcmFormat(*format);
  if (!pcm) return std::nullopt;

  auto data = FindDataChunk(source, *formatOffset + formatChunk->Span());
  if (!data) return std::nullopt;
  auto conversion = acm.OpenStream(*format, *pcm);
  if (!conversion) return std::nullopt;

  WavStream stream{*format, std::move(*conversion)};
  stream.dataOffset = data->offset;
  stream.dataSize = data->size;
  stream.sampleCount = SampleCount(*format, *data);
  stream.sampleRate = pcm->samplesPerSec;
  stream.channels = pcm->channels;
  stream.bitrate = (format->avgBytesPerSec & 0x1FFFFFFFu) / 125;
  return stream;
}

}  // namespace mivo
