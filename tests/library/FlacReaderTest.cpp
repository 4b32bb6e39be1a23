/*
 * Tests the FLAC reader on files built in memory: the "fLaC" marker, metadata blocks, then a few
 * bytes of frames. Each block is a 4-byte header followed by its content. The header's first byte
 * holds the block type, with 0x80 set on the last block, and the next 3 bytes hold the content
 * length, big-endian. ReadFlacStream walks the blocks and records the stream info, the comment and
 * picture positions, the audio start and the bitrate. ReadFlacTags then reads the texts and at
 * most one picture from the same source, and ParseFlacPicture checks one picture structure.
 */
#include "library/FlacReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TagFixture.h"
#include "library/FlacPicture.h"

namespace mivo {
namespace {

using test::Append;
using test::BigEndian;
using test::Bytes;
using test::Concat;
using test::ToBytes;

// Block type codes; type 0 is written straight into the calls as the stream info block.
constexpr uint8_t kPadding = 1;
constexpr uint8_t kComment = 4;
constexpr uint8_t kPicture = 6;

Bytes StreamInfo(uint32_t rate, int channels, int bits, uint64_t samples) {
  return test::FlacStreamInfo(rate, channels, bits, samples);
}

// The length is written from content.size() into 3 bytes, so contents used here must stay below 16
// MB.
Bytes Block(uint8_t type, const Bytes& content, bool last = false) {
  return Concat({{static_cast<uint8_t>(type | (last ? 0x80 : 0))}, BigEndian(content.size(), 3), content});
}

// A frame header's sync code and a few bytes of audio.
const Bytes kFrames = {0xFF, 0xF8, 0x69, 0x08, 0x00, 0x2F, 0x11, 0x22, 0x33, 0x44};

Bytes Flac(const Bytes& blocks) { return Concat({ToBytes("fLaC"), blocks, kFrames}); }
Bytes Flac(std::initializer_list<Bytes> blocks) { return Flac(Concat(blocks)); }

// Marker (4), block header (4) and stream info (34) add up to the 42 bytes that the offsets in the
// tests below start from. The stream holds 441000 samples at 44100 Hz, which is 10 seconds.
Bytes PlainStreamInfo(bool last = false) { return Block(0, StreamInfo(44100, 2, 16, 441000), last); }

std::optional<FlacStream> Read(const Bytes& bytes) {
  MemorySource source(bytes);
  return ReadFlacStream(source);
}

// ReadFlacTags on a file in memory; nullopt when the file is not taken for FLAC.
std::optional<bool> ReadTags(const Bytes& bytes, bool wantPicture, TagInfo& info,
                             std::optional<std::vector<uint8_t>>& picture) {
  MemorySource source(bytes);
  auto stream = ReadFlacStream(source);
  if (!stream) return std::nullopt;
  return ReadFlacTags(source, *stream, wantPicture, info, picture);
}

TEST(FlacReader, ReadsTheStreamInfoFields) {
  auto stream = Read(Flac({Block(0, StreamInfo(96000, 6, 24, 0x900000001ull), true)}));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->info.sampleRate, 96000u);
  EXPECT_EQ(stream->info.channels, 6);
  EXPECT_EQ(stream->info.bitsPerSample, 24);
  EXPECT_EQ(stream->info.totalSamples, 0x900000001ull);
  // 4 marker bytes + 4 header bytes + 34 stream info bytes: the audio starts right after the only
  // block, which carries the last flag.
  EXPECT_EQ(stream->audioStart, 4u + 4 + 34);

  // The largest rate the 20 bits hold, and a mono 8-bit stream.
  auto widest = ParseFlacStreamInfo(StreamInfo(0xFFFFF, 1, 8, 5));
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->sampleRate, 0xFFFFFu);
  EXPECT_EQ(widest->channels, 1);
  EXPECT_EQ(widest->bitsPerSample, 8);
}

TEST(FlacReader, NeedsTheMarkerAndAUsableStreamInfoFirst) {
  Bytes shortInfo = StreamInfo(44100, 2, 16, 1);
  shortInfo.resize(20);
  // Each case must be rejected. The cut case declares a 34-byte (0x22) stream info block but
  // supplies only 14 of its bytes.
  const std::pair<const char*, Bytes> cases[] = {
      {"no marker", Concat({ToBytes("fLaX"), PlainStreamInfo(true), kFrames})},
      {"comment first", Flac({Block(kComment, test::VorbisCommentList({})), PlainStreamInfo(true)})},
      {"short stream info", Flac({Block(0, shortInfo, true)})},
      {"no sample rate", Flac({Block(0, StreamInfo(0, 2, 16, 1), true)})},
      {"cut in the stream info", Bytes(ToBytes("fLaC\0\0\0\x22\0\0\0\0\0\0\0\0\0\0\x0A\xC4\x42"))},
      {"marker only", ToBytes("fLaC")},
      {"empty", Bytes{}},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(Read(bytes)) << name;
}

// In the walked case the padding takes 4 + 100 = 104 bytes, so the comment's content starts at 42
// + 104 + 4, after its own header.
TEST(FlacReader, TheWalkEndsAtTheLastBlockOrAtABlockThatRunsPastTheFile) {
  const Bytes comment = Block(kComment, test::VorbisCommentList({"TITLE=T"}));
  // After the last block come frames, even when they look like a block.
  auto lastFirst = Read(Concat({ToBytes("fLaC"), PlainStreamInfo(true), comment, kFrames}));
  ASSERT_TRUE(lastFirst);
  EXPECT_FALSE(lastFirst->comment);
  EXPECT_EQ(lastFirst->audioStart, 42u);

  auto walked = Read(
      Flac({PlainStreamInfo(), Block(kPadding, Bytes(100, 0)), Block(kComment, test::VorbisCommentList({}), true)}));
  ASSERT_TRUE(walked);
  ASSERT_TRUE(walked->comment);
  EXPECT_EQ(walked->comment->offset, 42u + 104 + 4);
  EXPECT_EQ(walked->audioStart, 42u + 104 + 4 + walked->comment->length);

  // A block longer than the rest of the file stops the walk where it begins.
  Bytes tooLong = Concat({ToBytes("fLaC"), PlainStreamInfo(), Block(kPicture, Bytes(10, 0)), kFrames});
  // Byte 42 is the picture block's type byte and 43 to 45 are its length, so this sets the
  // length's low byte. The length becomes 255, while only 10 content bytes and 10 frame bytes
  // follow.
  tooLong[42 + 3] = 0xFF;
  auto cut = Read(tooLong);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->pictures.empty());
  EXPECT_EQ(cut->audioStart, 42u);
}

// The v4 tag sets flag 0x10 and is followed by a 10-byte "3DI" footer; the marker is still found
// after it. A single zero byte between the tag and the marker makes the file unreadable.
TEST(FlacReader, FindsTheMarkerAfterAnId3v2Tag) {
  Bytes flac = Flac({PlainStreamInfo(true)});
  Bytes v3 = test::Id3Tag(3, test::Id3Frame(3, "TIT2", test::Id3Text(0, ToBytes("x"))));
  Bytes v4Footer = test::Id3Tag(4, test::Id3Frame(4, "TIT2", test::Id3Text(0, ToBytes("x"))), 16, 0x10);
  Append(v4Footer, Concat({ToBytes("3DI"), Bytes(7, 0)}));
  EXPECT_TRUE(Read(Concat({v3, flac})));
  EXPECT_EQ(Read(Concat({v3, flac}))->audioStart, v3.size() + 42);
  EXPECT_TRUE(Read(Concat({v4Footer, flac})));
  EXPECT_FALSE(Read(Concat({v3, Bytes{0}, flac}))) << "the marker must follow the tag directly";
}

TEST(FlacReader, BitrateComesFromTheBytesAfterTheMetadata) {
  // 10 s at 44100 Hz; 12500 bytes of frames are 10 kbit/s, however large the metadata.
  Bytes frames(12500, 0x55);
  // Worked number: 12500 bytes × 8 = 100000 bits over 441000 / 44100 = 10 s gives 10 kbit/s. The
  // 50000 padding bytes sit before the audio start and are not counted.
  Bytes bytes = Concat({ToBytes("fLaC"), PlainStreamInfo(), Block(kPadding, Bytes(50000, 0), true), frames});
  auto stream = Read(bytes);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->bitrate, 10u);
  EXPECT_EQ(Read(Flac({Block(0, StreamInfo(44100, 2, 16, 0), true)}))->bitrate, 0u) << "unknown length";
}

// chosen is the picture data expected back, or nullopt when no picture should be returned.
struct PictureCase {
  const char* name;
  std::vector<Bytes> blocks;  // PICTURE block contents, in file order
  std::vector<std::string> comment;
  std::optional<std::string> chosen;
};

// Picture type 3 is a front cover and 4 a back cover. The MIME type "-->" marks a link, which is
// never returned. A structure with empty data gives no picture. A picture stored base64-encoded in
// METADATA_BLOCK_PICTURE is used when no block picture is a front cover.
TEST(FlacReader, TakesTheFirstFrontCoverElseTheFirstPicture) {
  using test::FlacPictureStructure;
  const std::string inComment =
      "METADATA_BLOCK_PICTURE=" + test::Base64(FlacPictureStructure(3, "image/jpeg", "comment"));
  const Bytes back = FlacPictureStructure(4, "image/png", "back");
  const PictureCase cases[] = {
      {"front after back", {back, FlacPictureStructure(3, "image/jpeg", "front")}, {}, "front"},
      {"no front cover", {FlacPictureStructure(0, "image/png", "other"), back}, {}, "other"},
      {"two front covers", {FlacPictureStructure(3, "", "one"), FlacPictureStructure(3, "", "two")}, {}, "one"},
      {"a link is no picture", {FlacPictureStructure(3, "-->", "http://x/y.jpg"), back}, {}, "back"},
      {"empty picture", {FlacPictureStructure(3, "image/jpeg", "")}, {}, std::nullopt},
      {"front cover in the comment", {FlacPictureStructure(4, "", "back")}, {inComment}, "comment"},
      {"no pictures", {}, {"TITLE=x"}, std::nullopt},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes blocks = PlainStreamInfo();
    for (const Bytes& picture : c.blocks) Append(blocks, Block(kPicture, picture));
    Append(blocks, Block(kComment, test::VorbisCommentList(c.comment), true));
    TagInfo info;
    std::optional<std::vector<uint8_t>> picture;
    // Every case ends with a comment block, so ReadTags reports tags even when no picture is
    // chosen.
    ASSERT_EQ(ReadTags(Flac(blocks), true, info, picture), true);
    ASSERT_EQ(picture.has_value(), c.chosen.has_value());
    if (picture) {
      EXPECT_EQ(std::string(picture->begin(), picture->end()), *c.chosen);
    }

    // With wantPicture false the same file must leave the picture unset, whatever blocks it holds.
    std::optional<std::vector<uint8_t>> unwanted;
    ASSERT_EQ(ReadTags(Flac(blocks), false, info, unwanted), true);
    EXPECT_FALSE(unwanted);
  }
}

TEST(FlacReader, WithoutCommentBlockThereAreNoTagsButThePictureIsTaken) {
  Bytes bytes = Flac({PlainStreamInfo(), Block(kPicture, test::FlacPictureStructure(3, "image/png", "png"), true)});
  TagInfo info;
  std::optional<std::vector<uint8_t>> picture;
  // No comment block: false for the tags, but the PICTURE block is still returned.
  EXPECT_EQ(ReadTags(bytes, true, info, picture), false);
  ASSERT_TRUE(picture);
  EXPECT_EQ(std::string(picture->begin(), picture->end()), "png");
}

TEST(FlacPicture, LengthsMustFitTheStructure) {
  Bytes whole = test::FlacPictureStructure(3, "image/jpeg", "data");
  ASSERT_TRUE(ParseFlacPicture(whole));
  EXPECT_EQ(ParseFlacPicture(whole)->type, 3u);
  // Every shorter prefix of a valid structure must fail, including the empty one.
  for (size_t cut = 0; cut < whole.size(); ++cut)
    EXPECT_FALSE(ParseFlacPicture(std::span(whole).first(cut))) << cut;
  Bytes hugeMime = whole;
  // Byte 4 is the high byte of the MIME length that follows the 4-byte picture type, so the
  // declared MIME text runs far past the structure.
  hugeMime[4] = 0x7F;
  EXPECT_FALSE(ParseFlacPicture(hugeMime));
}

}  // namespace
}  // namespace mivo
