/*
 * Checks that the manager suggests 16-bit PCM with the source's channel count and sample rate for
 * a range of decodable encodings, refuses other tags and malformed headers, and judges an
 * extensible header by its sub-format. It also checks that OpenStream accepts only the exact
 * format SuggestPcmFormat returned. The Format helper builds each header, and every test passes
 * those headers through SuggestPcmFormat first.
 */
#include "platform/AudioCompressionManager.h"

#include <gtest/gtest.h>

namespace mivo::platform {
namespace {

// avgBytesPerSec is derived as rate times blockAlign so each header stays self-consistent; for
// example, 44100 Hz with a 4-byte block gives 176400 bytes per second.
WaveFormat Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits) {
  WaveFormat format;
  format.formatTag = tag;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.avgBytesPerSec = rate * align;
  format.blockAlign = align;
  format.bitsPerSample = bits;
  return format;
}

TEST(AudioCompressionManager, SuggestsSixteenBitPcmForPlayableFormats) {
  const WaveFormat playable[] = {
      Format(WAVE_FORMAT_PCM, 2, 44100, 4, 16),       Format(WAVE_FORMAT_PCM, 1, 8000, 1, 8),
      Format(WAVE_FORMAT_PCM, 6, 48000, 18, 24),      Format(WAVE_FORMAT_IEEE_FLOAT, 2, 48000, 8, 32),
      Format(WAVE_FORMAT_ADPCM, 1, 8000, 256, 4),     Format(WAVE_FORMAT_IMA_ADPCM, 2, 22050, 512, 4),
      Format(WAVE_FORMAT_ALAW, 1, 8000, 1, 8),        Format(WAVE_FORMAT_MULAW, 1, 8000, 1, 8),
      Format(WAVE_FORMAT_MPEG, 2, 44100, 1, 0),       Format(WAVE_FORMAT_MPEGLAYER3, 2, 44100, 1, 0),
  };
  AudioCompressionManager acm;
  for (const WaveFormat& source : playable) {
    auto pcm = acm.SuggestPcmFormat(source);
    ASSERT_TRUE(pcm) << source.formatTag;
    EXPECT_EQ(pcm->formatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(pcm->bitsPerSample, 16);
    EXPECT_EQ(pcm->channels, source.channels);
    EXPECT_EQ(pcm->samplesPerSec, source.samplesPerSec);
    // The suggested block is two bytes per channel whatever the source depth, so a 6-channel
    // 24-bit source gives blockAlign 12 and 48000 * 12 = 576000 bytes per second.
    EXPECT_EQ(pcm->blockAlign, source.channels * 2);
    EXPECT_EQ(pcm->avgBytesPerSec, source.samplesPerSec * source.channels * 2);
  }
}

TEST(AudioCompressionManager, RefusesOthers) {
  // Each entry breaks exactly one condition: an unknown tag, a 12-bit PCM depth, zero channels,
  // zero rate, zero block alignment, or ADPCM claiming 16 bits per sample.
  const WaveFormat refused[] = {
      Format(0x0161, 2, 44100, 4, 16),  // WMA
      Format(WAVE_FORMAT_PCM, 2, 44100, 4, 12),
      Format(WAVE_FORMAT_PCM, 0, 44100, 4, 16),
      Format(WAVE_FORMAT_PCM, 2, 0, 4, 16),
      Format(WAVE_FORMAT_PCM, 2, 44100, 0, 16),
      Format(WAVE_FORMAT_ADPCM, 1, 8000, 256, 16),
  };
  AudioCompressionManager acm;
  for (const WaveFormat& source : refused) EXPECT_FALSE(acm.SuggestPcmFormat(source)) << source.formatTag;
}

TEST(AudioCompressionManager, ExtensibleFormatsAreJudgedByTheirSubFormat) {
  std::vector<uint8_t> block = {0xFE, 0xFF, 2, 0, 0x80, 0xBB, 0, 0, 0, 0xEE, 2, 0, 6, 0, 24, 0, 22, 0,
                                24, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  auto format = WaveFormat::FromBytes(block);
  ASSERT_TRUE(format);
  // Encoding reports the sub-format rather than the outer tag, which is why an extensible header
  // can count as PCM here.
  EXPECT_EQ(format->Encoding(), WAVE_FORMAT_PCM);
  AudioCompressionManager acm;
  EXPECT_TRUE(acm.SuggestPcmFormat(*format));
  block[24] = 0x61;  // sub-format 0x0161
  EXPECT_FALSE(acm.SuggestPcmFormat(*WaveFormat::FromBytes(block)));
  // A block cut to its first 15 bytes is too short to parse, so FromBytes gives an empty result
  // rather than a partial header.
  EXPECT_FALSE(WaveFormat::FromBytes(std::span(block).first(15)));
}

TEST(AudioCompressionManager, OpensAStreamOnlyToTheSuggestedFormat) {
  AudioCompressionManager acm;
  WaveFormat source = Format(WAVE_FORMAT_IMA_ADPCM, 1, 8000, 256, 4);
  auto pcm = acm.SuggestPcmFormat(source);
  ASSERT_TRUE(pcm);
  auto stream = acm.OpenStream(source, *pcm);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->Source(), source);
  WaveFormat other = *pcm;
  other.samplesPerSec = 44100;
  // Changing only the sample rate of the suggested format is enough for OpenStream to refuse the
  // pair.
  EXPECT_FALSE(acm.OpenStream(source, other));
}

}  // namespace
}  // namespace mivo::platform
