/*
 * Tests MPEG audio frame parsing, recognition and stream scanning on bytes built in memory.
 * ParseMpegFrameHeader is checked against whole header words, and LooksLikeMpegAudio decides from
 * a file's start whether it is MPEG audio. ScanMpegStream finds the first valid frame pair and
 * takes the sample count from a Xing or VBRI frame count, or else from the audio size. Frames puts
 * copies of one header at frame-length steps into a zero buffer, which makes a run of consecutive
 * valid frames.
 */
#include <gtest/gtest.h>

#include "TagFixture.h"
#include "library/ByteSource.h"
#include "library/MpegAudioScanner.h"
#include "library/MpegFrameHeader.h"

namespace mivo {
namespace {

using test::Bytes;

constexpr uint32_t kMpeg1Layer3_128k_44100 = 0xFFFB9000;  // 417-byte frames, stereo
constexpr uint32_t kMpeg2Layer3_64k_22050_Mono = 0xFFF380C0;  // 208-byte frames
constexpr uint32_t kMpeg25Layer3_64k_8000_Mono = 0xFFE388C0;  // 576-byte frames

// `count` frames of one header, each filled with zeros, at `at` in a buffer of `size` bytes.
Bytes Frames(uint32_t header, size_t count, size_t size, size_t at = 0) {
  Bytes bytes(size, 0);
  // Assumes the header parses; frameLength sets the step between copies.
  uint32_t length = ParseMpegFrameHeader(header)->frameLength;
  // Stops after count frames or when another 4-byte header would not fit, so a short buffer gets
  // fewer frames.
  for (size_t i = 0; i < count && at + 4 <= size; ++i, at += length) {
    Bytes h = test::BigEndian(header, 4);
    std::copy(h.begin(), h.end(), bytes.begin() + at);
  }
  return bytes;
}

void Put(Bytes& bytes, size_t at, const Bytes& what) { std::copy(what.begin(), what.end(), bytes.begin() + at); }

std::optional<MpegStream> Scan(const Bytes& bytes) {
  MemorySource source(bytes);
  return ScanMpegStream(source);
}

struct HeaderCase {
  uint32_t header;
  int version, layer, channels;
  uint32_t bitrate, sampleRate, frameLength, samplesPerFrame;
};

TEST(MpegFrameHeader, ParsesTheStandardTables) {
  // Each row gives the version (3 for MPEG-2.5), layer, channels, kbit/s, Hz, bytes per frame and
  // samples per frame.
  const HeaderCase cases[] = {
      {0xFFFB9000, 1, 3, 2, 128, 44100, 417, 1152},
      {0xFFFB9200, 1, 3, 2, 128, 44100, 418, 1152},  // padding
      {0xFFFD9400, 1, 2, 2, 160, 48000, 480, 1152},
      {0xFFFF1000, 1, 1, 2, 32, 44100, 32, 384},
      {0xFFF380C0, 2, 3, 1, 64, 22050, 208, 576},
      {0xFFF58000, 2, 2, 2, 64, 22050, 208, 576},  // Layer II of MPEG-2 has 576 samples too
      {0xFFE388C0, 3, 3, 1, 64, 8000, 576, 576},
      {0xFFEB8800, 3, 3, 2, 64, 8000, 576, 576},  // bit 19 set without bit 20: still MPEG-2.5
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.header);
    auto frame = ParseMpegFrameHeader(c.header);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->version, c.version);
    EXPECT_EQ(frame->layer, c.layer);
    EXPECT_EQ(frame->channels, c.channels);
    EXPECT_EQ(frame->bitrate, c.bitrate);
    EXPECT_EQ(frame->sampleRate, c.sampleRate);
    EXPECT_EQ(frame->frameLength, c.frameLength);
    EXPECT_EQ(frame->samplesPerFrame, c.samplesPerFrame);
  }
}

TEST(MpegFrameHeader, RejectsInvalidHeaders) {
  for (uint32_t header : {0xFFFB0000u /* free format */, 0xFFFBF000u /* bad bitrate */,
                          0xFFFB9C00u /* reserved rate */, 0xFFF99000u /* reserved layer */,
                          0xFF7B9000u /* no sync */}) {
    EXPECT_FALSE(ParseMpegFrameHeader(header)) << std::hex << header;
  }
}

TEST(MpegRecognition, NeedsTwoConsecutiveFramesOrAMark) {
  // A RIFF WAVE header whose format code at bytes 20-21 is 0x55, which must count as MPEG; riffPcm
  // changes that code to 1.
  Bytes riffMp3 = test::Concat({test::ToBytes("RIFF\0\0\0\0WAVEfmt "), Bytes(4, 0), {0x55, 0}});
  Bytes riffPcm = riffMp3;
  riffPcm[20] = 1;
  // One frame, and at its end a header with another sample rate, so the two do not form a pair.
  Bytes twoRates = Frames(kMpeg1Layer3_128k_44100, 1, 2000);
  Put(twoRates, 417, test::BigEndian(0xFFFB9400, 4));  // 48000 Hz
  // Frames at 3900 and 3900 + 417 = 4317.
  Bytes lateFrames = Frames(kMpeg1Layer3_128k_44100, 2, 5000, 3900);  // second frame past 4096

  struct Case {
    const char* name;
    Bytes bytes;
    bool mpeg;
  } cases[] = {
      {"id3", test::ToBytes("ID3\3"), true},
      {"rmp3", test::ToBytes("RIFF\0\0\0\0RMP3"), true},
      {"wave mpeg layer 3", riffMp3, true},
      {"wave pcm", riffPcm, false},
      {"two frames", Frames(kMpeg1Layer3_128k_44100, 2, 1000, 100), true},
      {"one frame", Frames(kMpeg1Layer3_128k_44100, 1, 1000), false},
      {"frames of two streams", twoRates, false},
      {"pair beyond 4096 bytes", lateFrames, false},
      {"short", test::ToBytes("\xFF\xFB\x90"), false},
  };
  // ID3, RMP3 and a WAVE with code 0x55 pass on their mark alone. A single frame, a mismatched
  // pair or a pair reaching past 4096 bytes is rejected.
  for (const Case& c : cases) EXPECT_EQ(LooksLikeMpegAudio(c.bytes), c.mpeg) << c.name;
}

TEST(MpegScan, ConstantBitrateDurationComesFromTheSize) {
  // 1,000,000 bytes of 417-byte frames: 2398 frames of 1152 samples at 44100 Hz, 62.6 s.
  auto stream = Scan(Frames(kMpeg1Layer3_128k_44100, 2, 1000000));
  ASSERT_TRUE(stream);
  // The two written frames only set the pattern; the size rule counts 1,000,000 / 417 = 2398 whole
  // frames.
  EXPECT_EQ(stream->sampleCount, 2398u * 1152u);
  EXPECT_EQ(stream->sampleCount / stream->firstFrame.sampleRate, 62u);
  EXPECT_EQ(stream->bitrate, 128u);
}

TEST(MpegScan, XingFrameCountGivesTheDuration) {
  // Constant-bitrate files carry the same header as "Info".
  for (const char* tag : {"Xing", "Info"}) {
    SCOPED_TRACE(tag);
    Bytes bytes = Frames(kMpeg1Layer3_128k_44100, 2, 50000);
    // Offset 36 is the 4 header bytes plus 32 bytes of MPEG-1 stereo side information. Flags word
    // 1 says that a frame count follows, here 1000.
    Put(bytes, 4 + 32, test::Concat({test::ToBytes(tag), test::BigEndian(1, 4), test::BigEndian(1000, 4)}));
    auto stream = Scan(bytes);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->sampleCount, 1152000u);  // 26 s
    EXPECT_EQ(stream->bitrate, 15u);  // 50000 bytes over 26 s
  }
}

TEST(MpegScan, OtherTextsInTheXingPlaceAreNoFrameCount) {
  for (const char* tag : {"info", "Xinf", "LAME"}) {
    SCOPED_TRACE(tag);
    Bytes bytes = Frames(kMpeg1Layer3_128k_44100, 2, 4170);
    Put(bytes, 4 + 32, test::Concat({test::ToBytes(tag), test::BigEndian(1, 4), test::BigEndian(1000, 4)}));
    // Without a recognised tag, the size rule gives 4170 / 417 = 10 frames.
    EXPECT_EQ(Scan(bytes)->sampleCount, 10u * 1152u);
  }
}

TEST(MpegScan, XingWithoutFrameCountFallsBackToTheSize) {
  Bytes bytes = Frames(kMpeg1Layer3_128k_44100, 2, 4170);
  // Flags 6 lack bit 0, so the 1000 after them is not taken as a frame count.
  Put(bytes, 4 + 32, test::Concat({test::ToBytes("Xing"), test::BigEndian(6, 4), test::BigEndian(1000, 4)}));
  auto stream = Scan(bytes);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->sampleCount, 10u * 1152u);
}

TEST(MpegScan, XingSitsAfterTheSideInformationOfLowSampleRateStreams) {
  Bytes mpeg2 = Frames(kMpeg2Layer3_64k_22050_Mono, 2, 20000);
  // Mono MPEG-2 and MPEG-2.5 have 9 bytes of side information, so the tag sits at 4 + 9 = 13.
  Put(mpeg2, 4 + 9, test::Concat({test::ToBytes("Xing"), test::BigEndian(1, 4), test::BigEndian(400, 4)}));
  Bytes mpeg25 = Frames(kMpeg25Layer3_64k_8000_Mono, 2, 20000);
  Put(mpeg25, 4 + 9, test::Concat({test::ToBytes("Xing"), test::BigEndian(1, 4), test::BigEndian(400, 4)}));
  EXPECT_EQ(Scan(mpeg2)->sampleCount, 400u * 576u);
  EXPECT_EQ(Scan(mpeg25)->sampleCount, 400u * 576u);
}

TEST(MpegScan, VbriFrameCountGivesTheDuration) {
  Bytes bytes = Frames(kMpeg2Layer3_64k_22050_Mono, 2, 20000);
  // VBRI sits 32 bytes after the header even though a Xing tag in this stream would be at 13; the
  // frame count lies 10 bytes after the tag.
  Put(bytes, 36, test::Concat({test::ToBytes("VBRI"), Bytes(10, 0), test::BigEndian(500, 4)}));
  auto stream = Scan(bytes);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->sampleCount, 500u * 576u);  // 13 s
}

// A tag followed by gigabytes of zeros is not read through: a few megabytes without a frame, and
// the file is no MPEG file.
TEST(MpegScan, SearchesAFewMegabytesForTheFirstFrame) {
  const Bytes tag = test::Id3Tag(3, test::Id3Frame(3, "TIT2", test::Id3Text(0, test::ToBytes("Title"))));
  // 1 MiB of zeros after the tag still leads to the frames, but 5 MiB does not, so the search
  // limit lies between the two.
  for (const auto& [zeros, found] : {std::pair{size_t{1} << 20, true}, std::pair{size_t{5} << 20, false}}) {
    SCOPED_TRACE(zeros);
    const Bytes bytes = test::Concat({tag, Bytes(zeros, 0), Frames(kMpeg1Layer3_128k_44100, 3, 417 * 3)});
    EXPECT_EQ(Scan(bytes).has_value(), found);
  }
}

TEST(MpegScan, SkipsJunkAndLoneHeadersBeforeTheFirstFramePair) {
  Bytes bytes = Frames(kMpeg1Layer3_128k_44100, 3, 5000, 1500);
  // A lone header at 700 has no frame 417 bytes later, so the scan must go on to the pair at 1500.
  Put(bytes, 700, test::BigEndian(kMpeg1Layer3_128k_44100, 4));  // no frame 417 bytes later
  auto stream = Scan(bytes);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->firstFrameOffset, 1500u);
}

TEST(MpegScan, LeavesTagsOutOfTheConstantBitrateRule) {
  // A syncsafe size makes the ID3v2 tag 4170 bytes in all; its 0xFF filling would look like frame
  // syncs if the tag were scanned.
  Bytes id3v2 = test::Concat({test::ToBytes("ID3\3\0\0"), test::Syncsafe(4170 - 10), Bytes(4170 - 10, 0xFF)});
  Bytes audio = Frames(kMpeg1Layer3_128k_44100, 2, 4170);
  // A 128-byte ID3v1 tag at the end, which must not add to the size rule.
  Bytes id3v1 = test::Concat({test::ToBytes("TAG"), Bytes(125, 0)});
  auto stream = Scan(test::Concat({id3v2, audio, id3v1}));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->firstFrameOffset, 4170u);
  // Ten frames from the 4170 audio bytes alone.
  EXPECT_EQ(stream->sampleCount, 10u * 1152u);
}

TEST(MpegScan, NoFramePairIsNoStream) {
  // One frame in 3000 bytes never forms a pair, and neither does empty input.
  EXPECT_FALSE(Scan(Frames(kMpeg1Layer3_128k_44100, 1, 3000)));
  EXPECT_FALSE(Scan(Bytes{}));
}

}  // namespace
}  // namespace mivo
