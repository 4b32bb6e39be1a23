#include "library/WavReader.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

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

bool IsPrintable(uint8_t c) { return c >= 0x20 && c < 0x7F; }

bool HasPrintableId(std::span<const uint8_t> header) { return std::all_of(header.begin(), header.begin() + 4, IsPrintable); }

// The searches for the format and for the samples look at chunk headers and slide over bytes that
// hold none. A damaged file can make either run through gigabytes of nothing, so both share one
// allowance of bytes looked at; a file that uses it up is no WAV file the reader can take.
class ChunkSearch {
 public:
  explicit ChunkSearch(ByteSource& source) : source_(source), fileSize_(source.Size()) {}

  uint64_t FileSize() const { return fileSize_; }

  // The chunk header at `offset`; nullopt at the end of the file or of the allowance.
  std::optional<Chunk> HeaderAt(uint64_t offset) {
    if (!Spend(kChunkHeader)) return std::nullopt;
    return ChunkAt(source_, offset);
  }

  // A header the walk can go on from: a "data" or "fact" chunk, or a chunk with a printable id that
  // ends inside the file.
  bool IsFooting(std::span<const uint8_t> header, uint64_t offset) const {
    if (HasBytes(header, 0, "data", 4) || (HasBytes(header, 0, "fact", 4) && LittleEndian32(header, 4) == 4)) return true;
    const uint32_t size = LittleEndian32(header, 4);
    return HasPrintableId(header) && offset + kChunkHeader + size + (size & 1) <= fileSize_;
  }

  // The first offset from `offset` on that holds a footing, found by sliding a byte at a time;
  // nullopt when the file or the allowance ends first.
  std::optional<uint64_t> SlideFrom(uint64_t offset) {
    std::vector<uint8_t> window(kSlideWindow + kChunkHeader - 1);
    while (spent_ < kMaxSearchBytes) {
      const size_t read = source_.ReadAt(offset, window);
      if (read < kChunkHeader) return std::nullopt;
      const size_t positions = std::min<uint64_t>(read - (kChunkHeader - 1), kMaxSearchBytes - spent_);
      for (size_t i = 0; i < positions; ++i) {
        // Every footing starts with a printable character; most bytes of a damaged stretch do not.
        if (!IsPrintable(window[i])) continue;
        if (IsFooting(std::span(window).subspan(i, kChunkHeader), offset + i)) {
          spent_ += i;
          return offset + i;
        }
      }
      spent_ += positions;
      offset += positions;
    }
    return std::nullopt;
  }

 private:
  static constexpr size_t kSlideWindow = 64 * 1024;

  bool Spend(uint64_t bytes) {
    if (spent_ + bytes > kMaxSearchBytes) return false;
    spent_ += bytes;
    return true;
  }

  ByteSource& source_;
  uint64_t fileSize_;
  uint64_t spent_ = 0;
};

std::optional<uint64_t> FindFormatChunk(ByteSource& source, ChunkSearch& search) {
  std::vector<uint8_t> riff = source.ReadExactly(0, 12);
  if (riff.empty() || !HasBytes(riff, 0, "RIFF", 4) || !HasBytes(riff, 8, "WAVE", 4)) return std::nullopt;
  uint64_t offset = 12;
  while (auto chunk = search.HeaderAt(offset)) {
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
std::optional<DataChunk> FindDataChunk(ByteSource& source, ChunkSearch& search, uint64_t offset) {
  DataChunk data;
  const uint64_t fileSize = search.FileSize();
  while (auto chunk = search.HeaderAt(offset)) {
    uint64_t contentStart = offset + kChunkHeader;
    if (!search.IsFooting(chunk->header, offset)) {
      const std::optional<uint64_t> footing = search.SlideFrom(offset + 1);
      if (!footing) return std::nullopt;
      offset = *footing;
    } else if (chunk->Is("data")) {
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
    } else {
      offset += chunk->Span();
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
  ChunkSearch search(source);
  auto formatOffset = FindFormatChunk(source, search);
  if (!formatOffset) return std::nullopt;
  auto formatChunk = ChunkAt(source, *formatOffset);
  size_t blockLength = std::min<size_t>(formatChunk->Size(), kMaxFormatBlock);
  auto format = platform::WaveFormat::FromBytes(source.ReadExactly(*formatOffset + kChunkHeader, blockLength));
  if (!format || format->blockAlign > kMaxBlockAlign) return std::nullopt;
  auto pcm = acm.SuggestPcmFormat(*format);
  if (!pcm) return std::nullopt;

  auto data = FindDataChunk(source, search, *formatOffset + formatChunk->Span());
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
