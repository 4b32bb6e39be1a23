/*
 * Builds WAV files in memory from RIFF chunks and checks what ReadWavStream reports about them:
 * sample count, rate, channels, bitrate and where the data lies. Chunk, Format and Wav compose the
 * bytes, and Read runs the reader over a MemorySource with a fresh AudioCompressionManager each
 * time. The cases cover chunk order, chunks to be passed over, how far the reader searches, and
 * the formats it refuses.
 */
#include "library/WavReader.h"

#include <gtest/gtest.h>

#include "TagFixture.h"

namespace mivo {
namespace {

using test::Bytes;
using test::Concat;
using test::LittleEndian;
using test::ToBytes;

// The size field counts only the content; odd-sized content gets one zero pad byte that the size
// leaves out.
Bytes Chunk(std::string_view id, const Bytes& content) {
  Bytes chunk = Concat({ToBytes(id), LittleEndian(content.size(), 4), content});
  if (content.size() % 2) chunk.push_back(0);
  return chunk;
}

// Writes the sixteen-byte format body: tag, channels, sample rate, average bytes per second, block
// align and bits per sample, each little-endian.
Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t avgBytes, uint16_t align, uint16_t bits) {
  return Chunk("fmt ", Concat({LittleEndian(tag, 2), LittleEndian(channels, 2), LittleEndian(rate, 4),
                               LittleEndian(avgBytes, 4), LittleEndian(align, 2), LittleEndian(bits, 2)}));
}

Bytes Wav(std::initializer_list<Bytes> chunks) {
  Bytes body = Concat(chunks);
  // The RIFF size covers the four-byte WAVE id as well as the chunks, hence the + 4.
  return Concat({ToBytes("RIFF"), LittleEndian(body.size() + 4, 4), ToBytes("WAVE"), body});
}

std::optional<WavStream> Read(const Bytes& bytes) {
  MemorySource source(bytes);
  platform::AudioCompressionManager acm;
  return ReadWavStream(source, acm);
}

// 16-bit stereo PCM at 8000 Hz, with 4-byte blocks and 32000 bytes a second; kImaMono declares
// 256-byte blocks and 4055 bytes a second.
const Bytes kPcmStereo = Format(1, 2, 8000, 32000, 4, 16);
const Bytes kImaMono = Format(0x11, 1, 8000, 4055, 256, 4);

TEST(WavReader, PcmSamplesComeFromTheDataSize) {
  // The LIST chunk comes before the format and holds the word data in its odd-sized, padded
  // content. 32000 data bytes over 4-byte blocks give 8000 samples, and 32000 bytes a second × 8 /
  // 1000 gives the bitrate of 256.
  auto wav = Read(Wav({Chunk("LIST", ToBytes("INFOxdata")), kPcmStereo, Chunk("data", Bytes(32000, 0))}));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->sampleCount, 8000u);
  EXPECT_EQ(wav->sampleRate, 8000u);
  EXPECT_EQ(wav->channels, 2);
  EXPECT_EQ(wav->bitrate, 256u);
  EXPECT_EQ(wav->dataSize, 32000u);
  EXPECT_EQ(wav->conversion.Target().bitsPerSample, 16);
}

TEST(WavReader, CompressedSamplesComeFromFactOrTheByteRate) {
  auto withFact = Read(Wav({kImaMono, Chunk("fact", LittleEndian(12345, 4)), Chunk("data", Bytes(9000, 0))}));
  ASSERT_TRUE(withFact);
  EXPECT_EQ(withFact->sampleCount, 12345u);
  // Without "fact": whole seconds of data (9000 / 4055 = 2) times the sample rate.
  auto withoutFact = Read(Wav({kImaMono, Chunk("data", Bytes(9000, 0))}));
  ASSERT_TRUE(withoutFact);
  EXPECT_EQ(withoutFact->sampleCount, 16000u);
}

TEST(WavReader, FindsTheDataChunk) {
  Bytes junk = {0x01, 0x02, 0x03};  // not a chunk: slid over a byte at a time
  Bytes listWithDataText = Chunk("LIST", ToBytes("INFOISFT\4\0\0\0data"));
  // Neither the empty data chunk nor the word data inside the LIST chunk is taken: the last
  // chunk's 400 bytes over 4-byte blocks give the 100 samples.
  auto wav = Read(Wav({kPcmStereo, Chunk("data", {}), junk, listWithDataText, Chunk("data", Bytes(400, 0))}));
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->dataSize, 400u);
  EXPECT_EQ(wav->sampleCount, 100u);
}

// Gigabytes without a chunk must not be searched through: a few megabytes of nothing, or of chunk
// headers that lead nowhere, and the file is no WAV file.
TEST(WavReader, SearchesAFewMegabytesForTheFormatAndTheData) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool recognised;
  };
  const Bytes data = Chunk("data", Bytes(400, 0));
  const Bytes emptyChunk = Chunk("JUNK", {});
  // Each empty chunk is eight bytes, an id and a zero size, so 5 << 17 of them make 5 MB of
  // headers.
  auto emptyChunks = [&emptyChunk](size_t count) {
    Bytes all;
    for (size_t i = 0; i < count; ++i) test::Append(all, emptyChunk);
    return all;
  };
  // A 20 MB chunk with its size written does not keep the reader from the data, whereas 5 MB of
  // loose zeros, or of empty chunks before either the data or the format, does.
  const Case cases[] = {
      {"1 MB of zeros before the data", Wav({kPcmStereo, Bytes(1 << 20, 0), data}), true},
      {"5 MB of zeros before the data", Wav({kPcmStereo, Bytes(5 << 20, 0), data}), false},
      {"a large chunk before the data", Wav({kPcmStereo, Chunk("LIST", Bytes(20 << 20, 0)), data}), true},
      {"5 MB of empty chunks before the data", Wav({kPcmStereo, emptyChunks(5 << 17), data}), false},
      {"5 MB of empty chunks before the format", Wav({emptyChunks(5 << 17), kPcmStereo, data}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes).has_value(), c.recognised);
  }
}

TEST(WavReader, DataSizeIsCutToTheFile) {
  // The data header claims a million bytes, but only 800 follow and the data chunk is the last
  // thing in the file.
  Bytes bytes = Wav({kPcmStereo, Concat({ToBytes("data"), LittleEndian(1000000, 4), Bytes(800, 0)})});
  auto wav = Read(bytes);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->dataSize, 800u);
  EXPECT_EQ(wav->dataOffset + wav->dataSize, bytes.size());
}

TEST(WavReader, RefusesWhatCannotBePlayedOrFound) {
  Bytes data = Chunk("data", Bytes(100, 0));
  // Each case fails on one point: an unknown format tag, a block align of 5000 above the 4096
  // limit, zero channels, a format body of 12 bytes rather than 16, no data chunk, no format
  // chunk, and a RIFF form other than WAVE.
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"unknown format", Wav({Format(0x1234, 1, 8000, 8000, 1, 8), data})},
      {"block align over 4096", Wav({Format(1, 2, 8000, 32000, 5000, 16), data})},
      {"no channels", Wav({Format(1, 0, 8000, 32000, 4, 16), data})},
      {"short format block", Wav({Chunk("fmt ", Bytes(12, 1)), data})},
      {"no data", Wav({kPcmStereo, Chunk("LIST", Bytes(10, 0))})},
      {"no format", Wav({data})},
      {"not wave", Concat({ToBytes("RIFF"), LittleEndian(4, 4), ToBytes("AVI "), kPcmStereo, data})},
  };
  for (const Case& c : cases) EXPECT_FALSE(Read(c.bytes)) << c.name;
}

}  // namespace
}  // namespace mivo
