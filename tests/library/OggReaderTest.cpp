/*
 * Tests the Ogg reader on streams built page by page in memory. ReadOggStream picks the first
 * Vorbis, Opus or FLAC stream among the beginning pages and derives its codec, rate, channels,
 * length and bitrate. ReadOggTags then reads that stream's comment header and, on request, its
 * front cover. Page builds a page with its checksum, Pages splits packets into 255-byte lacing
 * segments across pages, and Stream assembles an identification page, header pages and audio pages
 * with given granule positions. Other tests damage, drop, interleave and pad pages to check what
 * the reader rejects or steps over.
 */
#include "library/OggReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TagFixture.h"
#include "library/OggPages.h"

namespace mivo {
namespace {

using test::Append;
using test::BigEndian;
using test::Bytes;
using test::Concat;
using test::LittleEndian;
using test::ToBytes;

constexpr uint8_t kContinued = 0x01;
constexpr uint8_t kBegins = 0x02;
constexpr uint8_t kEnds = 0x04;
// The granule position of a page on which no packet ends.
constexpr uint64_t kNoGranule = ~uint64_t{0};

// The page checksum computed bit by bit, as the format defines it.
uint32_t Crc(const Bytes& bytes) {
  uint32_t crc = 0;
  for (uint8_t b : bytes) {
    // Polynomial 0x04C11DB7, most significant bit first, with a zero start and no final inversion;
    // the checksum field must be zero while it is computed.
    crc ^= uint32_t{b} << 24;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

Bytes Page(uint8_t flags, uint64_t granule, uint32_t serial, uint32_t sequence, const Bytes& lacing,
           const Bytes& body) {
  // Capture pattern, version 0, flags, 8-byte granule, serial and sequence, then four zero
  // checksum bytes at offset 22, the segment count at 26, the lacing values and the body.
  Bytes page = Concat({ToBytes("OggS"), {0, flags}, LittleEndian(granule, 8), LittleEndian(serial, 4),
                       LittleEndian(sequence, 4), Bytes(4, 0), {static_cast<uint8_t>(lacing.size())}, lacing, body});
  const uint32_t crc = Crc(page);
  // Stored little-endian into the zeroed field after computing over the whole page.
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  return page;
}

// One page holding one audio packet of `size` bytes.
Bytes AudioPage(uint32_t serial, uint64_t granule, size_t size = 40, uint8_t flags = 0, uint32_t sequence = 99) {
  // A packet takes size/255 segments of 255 and one shorter final segment: 40 bytes give a single
  // lacing value of 40, and 600 give 255, 255, 90.
  Bytes lacing(size / 255, 255);
  lacing.push_back(static_cast<uint8_t>(size % 255));
  return Page(flags, granule, serial, sequence, lacing, Bytes(size, 0x5A));
}

// The pages that carry `packets` of one stream, at most `perPage` segments each: a packet runs on
// into the next page when it does not fit. The first page gets `firstFlags` and the number
// `firstSequence`; a page on which no packet ends has no granule position, the others `granule`.
std::vector<Bytes> Pages(uint32_t serial, const std::vector<Bytes>& packets, size_t perPage, uint64_t granule = 0,
                         uint8_t firstFlags = 0, uint32_t firstSequence = 0) {
  std::vector<std::pair<uint8_t, Bytes>> segments;
  for (const Bytes& packet : packets) {
    size_t at = 0;
    for (;;) {
      // Every packet ends with a segment under 255, so a packet of exactly 510 bytes gets a final
      // segment of 0.
      const size_t length = std::min<size_t>(255, packet.size() - at);
      segments.emplace_back(static_cast<uint8_t>(length), Bytes(packet.begin() + at, packet.begin() + at + length));
      at += length;
      if (length < 255) break;
    }
  }
  std::vector<Bytes> pages;
  bool continued = false;
  for (size_t i = 0; i < segments.size(); i += perPage) {
    Bytes lacing, body;
    bool packetEnds = false;
    for (size_t k = i; k < std::min(segments.size(), i + perPage); ++k) {
      lacing.push_back(segments[k].first);
      Append(body, segments[k].second);
      // A segment under 255 ends a packet, so this page gets a granule position.
      packetEnds = packetEnds || segments[k].first < 255;
    }
    // Only the first page carries firstFlags; the continued flag marks a page whose first segment
    // finishes a packet begun on the page before.
    const uint8_t flags = static_cast<uint8_t>((pages.empty() ? firstFlags : 0) | (continued ? kContinued : 0));
    pages.push_back(Page(flags, packetEnds ? granule : kNoGranule, serial,
                         firstSequence + static_cast<uint32_t>(pages.size()), lacing, body));
    // A last segment of 255 means that the packet runs on into the next page.
    continued = lacing.back() == 255;
  }
  return pages;
}

Bytes Join(const std::vector<Bytes>& pages) {
  Bytes all;
  for (const Bytes& page : pages) Append(all, page);
  return all;
}

Bytes VorbisId(uint32_t rate, uint8_t channels, int32_t nominalBitrate) {
  // Packet type 1 and vorbis, version, channels, rate, then three bitrate words with the nominal
  // one in the middle, and two closing bytes.
  return Concat({ToBytes("\x01vorbis"), LittleEndian(0, 4), {channels}, LittleEndian(rate, 4), LittleEndian(0, 4),
                 LittleEndian(static_cast<uint32_t>(nominalBitrate), 4), LittleEndian(0, 4), {0xB8, 0x01}});
}
Bytes VorbisTags(const std::vector<std::string>& fields) {
  return Concat({ToBytes("\x03vorbis"), test::VorbisCommentList(fields), {1}});
}
Bytes OpusHead(uint8_t channels, uint16_t preSkip, uint32_t inputRate, uint8_t version = 1) {
  return Concat(
      {ToBytes("OpusHead"), {version, channels}, LittleEndian(preSkip, 2), LittleEndian(inputRate, 4), {0, 0, 0}});
}
Bytes OpusTags(const std::vector<std::string>& fields) {
  return Concat({ToBytes("OpusTags"), test::VorbisCommentList(fields)});
}
Bytes OggFlacId(uint32_t rate, int channels, uint64_t samples = 0) {
  // The FLAC mapping header: version 1.0, one further header packet, then the native fLaC marker
  // and a 34-byte STREAMINFO block.
  return Concat({ToBytes("\x7F" "FLAC"), {1, 0}, BigEndian(1, 2), ToBytes("fLaC"), {0, 0, 0, 34},
                 test::FlacStreamInfo(rate, channels, 16, samples)});
}
// A FLAC metadata block as an Ogg FLAC header packet.
Bytes FlacBlockPacket(uint8_t type, const Bytes& content, bool last) {
  // The high bit of the type byte marks the last metadata block; the length takes 3 big-endian
  // bytes.
  return Concat({{static_cast<uint8_t>(type | (last ? 0x80 : 0))}, BigEndian(content.size(), 3), content});
}

// A stream's identification page, its other header packets, then audio pages with the granules.
Bytes Stream(uint32_t serial, const Bytes& id, const std::vector<Bytes>& headers, std::vector<uint64_t> granules) {
  // The identification packet on its own page flagged as beginning the stream, with sequence
  // number 0.
  Bytes file = Join(Pages(serial, {id}, 255, 0, kBegins));
  // Header pages are numbered from 1 and the audio pages continue after them without a gap; only
  // the last audio page gets the end flag.
  const std::vector<Bytes> headerPages = Pages(serial, headers, 255, 0, 0, 1);
  Append(file, Join(headerPages));
  for (size_t i = 0; i < granules.size(); ++i) {
    Append(file, AudioPage(serial, granules[i], 40, i + 1 == granules.size() ? kEnds : 0,
                           static_cast<uint32_t>(1 + headerPages.size() + i)));
  }
  return file;
}

std::optional<OggStream> Read(const Bytes& bytes) {
  MemorySource source(bytes);
  return ReadOggStream(source);
}

// ReadOggTags on a file in memory; nullopt when the file is not taken for Ogg.
std::optional<bool> ReadTags(const Bytes& bytes, bool wantPicture, TagInfo& info,
                             std::optional<std::vector<uint8_t>>& picture) {
  MemorySource source(bytes);
  auto stream = ReadOggStream(source);
  if (!stream) return std::nullopt;
  return ReadOggTags(source, *stream, wantPicture, info, picture);
}

struct IdCase {
  const char* name;
  Bytes file;
  OggCodec codec;
  uint32_t sampleRate;
  int channels;
  uint64_t sampleCount;
  uint32_t bitrate;
};

TEST(OggReader, IdentifiesTheCodecAndTakesTheLengthFromTheLastGranule) {
  const Bytes vorbisTags = VorbisTags({});
  const Bytes opusTags = OpusTags({});
  const IdCase cases[] = {
      {"vorbis", Stream(7, VorbisId(44100, 2, 128000), {vorbisTags}, {44100, 441000}), OggCodec::Vorbis, 44100, 2,
       441000, 128},
      // Opus counts in 48 kHz samples whatever the input was, and drops the pre-skip.
      {"opus", Stream(9, OpusHead(1, 312, 44100), {opusTags}, {48000, 3 * 48000 + 312}), OggCodec::Opus, 48000, 1,
       144000, 0},
      {"opus shorter than its pre-skip", Stream(9, OpusHead(2, 312, 48000), {opusTags}, {200}), OggCodec::Opus, 48000,
       2, 0, 0},
      {"ogg flac", Stream(3, OggFlacId(8000, 1), {FlacBlockPacket(4, test::VorbisCommentList({}), true)}, {16000}),
       OggCodec::Flac, 8000, 1, 16000, 0},
      // Its STREAMINFO's sample count, when it has one, wins over the last granule position.
      {"ogg flac knowing its length", Stream(3, OggFlacId(8000, 1, 24000), {}, {16000}), OggCodec::Flac, 8000, 1,
       24000, 0},
      {"no audio pages", Stream(7, VorbisId(22050, 1, 0), {vorbisTags}, {}), OggCodec::Vorbis, 22050, 1, 0, 0},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto stream = Read(c.file);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->codec, c.codec);
    EXPECT_EQ(stream->sampleRate, c.sampleRate);
    EXPECT_EQ(stream->channels, c.channels);
    EXPECT_EQ(stream->sampleCount, c.sampleCount);
    // A bitrate of 0 in a case means that it is not checked.
    if (c.bitrate != 0) {
      EXPECT_EQ(stream->bitrate, c.bitrate);
    }
  }
  // cases[1] is the Opus stream, whose pre-skip and input rate are kept as read.
  auto opus = Read(cases[1].file);
  EXPECT_EQ(opus->preSkip, 312u);
  EXPECT_EQ(opus->inputSampleRate, 44100u);
}

TEST(OggReader, WithoutABitrateInTheHeaderItComesFromTheBytesAfterTheFirstPage) {
  // 5 s of Opus; the pages after the first hold 6250 bytes: 10 kbit/s.
  Bytes first = Join(Pages(9, {OpusHead(2, 0, 48000)}, 255, 0, kBegins));
  Bytes rest = Concat({Join(Pages(9, {OpusTags({})}, 255)), AudioPage(9, 5 * 48000, 40, kEnds)});
  rest.resize(6250, 0);  // bytes behind the last page count as well
  auto stream = Read(Concat({first, rest}));
  ASSERT_TRUE(stream);
  // 6250 bytes * 8 / 5 s = 10000 bit/s, reported as 10 kbit/s.
  EXPECT_EQ(stream->bitrate, 10u);
}

Bytes Cut(Bytes bytes, size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

TEST(OggReader, RefusesWhatIsNoVorbisOpusOrFlacStream) {
  Bytes good = Stream(7, VorbisId(44100, 2, 0), {VorbisTags({})}, {100});
  Bytes damaged = good;
  // Flips a bit inside the identification packet's body, which breaks the first page's checksum.
  damaged[40] ^= 1;
  // The same packet on a page without kBegins.
  Bytes notBeginning = Concat({Join(Pages(7, {VorbisId(44100, 2, 0)}, 255)), AudioPage(7, 100)});
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", Bytes{}},
      {"capture pattern only", ToBytes("OggS")},
      {"damaged first page", damaged},
      {"first page does not begin a stream", notBeginning},
      {"video only", Stream(1, ToBytes("\x80theora and more"), {}, {100})},
      {"vorbis without rate", Stream(7, VorbisId(0, 2, 0), {}, {100})},
      {"vorbis without channels", Stream(7, VorbisId(44100, 0, 0), {}, {100})},
      {"opus of a later major version", Stream(9, OpusHead(2, 0, 48000, 0x10), {}, {100})},
      {"opus header cut short", Stream(9, Cut(OpusHead(2, 0, 48000), 1), {}, {100})},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(Read(bytes)) << name;
  // The unchanged stream passes, so each failure above comes from its own change.
  EXPECT_TRUE(Read(good));
}

TEST(OggReader, TakesTheFirstAudioStreamAmongTheBeginningPages) {
  // A video stream begins first; its pages come between the audio stream's and end the file.
  Bytes file = Join(Pages(1, {ToBytes("\x80theora")}, 255, 0, kBegins));
  Append(file, Join(Pages(2, {OpusHead(2, 100, 48000)}, 255, 0, kBegins)));
  // One segment per page spreads the tags over many pages, so that a page of stream 1 can sit
  // between them.
  std::vector<Bytes> tagPages = Pages(2, {OpusTags({"TITLE=Beside the video"})}, 1, 0, 0, 1);
  Append(file, tagPages[0]);
  Append(file, AudioPage(1, 5));
  for (size_t i = 1; i < tagPages.size(); ++i) Append(file, tagPages[i]);
  Append(file, AudioPage(2, 96100, 40, kEnds, static_cast<uint32_t>(1 + tagPages.size())));
  Append(file, AudioPage(1, 999999999, 40, kEnds));

  MemorySource source(file);
  auto stream = ReadOggStream(source);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->serial, 2u);
  // 96100 minus the pre-skip of 100; the larger last granule at the end of the file belongs to
  // serial 1 and is ignored.
  EXPECT_EQ(stream->sampleCount, 96000u);
  TagInfo info;
  std::optional<std::vector<uint8_t>> picture;
  ASSERT_TRUE(ReadOggTags(source, *stream, false, info, picture));
  EXPECT_EQ(info.title, u"Beside the video");
}

TEST(OggReader, FindsTheLastPageBackwardsPastWhatIsNoUsablePage) {
  const Bytes head = Stream(7, VorbisId(8000, 1, 0), {VorbisTags({})}, {8000});
  // Its last body byte is flipped, so the checksum fails.
  Bytes damagedLast = AudioPage(7, 24000, 40, kEnds);
  damagedLast.back() ^= 1;
  // A capture pattern followed by zeros, which is no valid page.
  Bytes fakePage = Concat({ToBytes("OggS"), Bytes(60, 0)});
  struct Case {
    const char* name;
    Bytes tail;
    uint64_t samples;
  };
  const Case cases[] = {
      {"junk longer than a block after it", Concat({AudioPage(7, 16000, 40, kEnds), Bytes(20000, 0x4F)}), 16000},
      {"a capture pattern in the junk",
       Concat({AudioPage(7, 16000, 40, kEnds), fakePage, Bytes(9000, 1), fakePage}), 16000},
      {"a damaged last page", Concat({AudioPage(7, 16000), damagedLast}), 16000},
      {"a last page on which no packet ends", Concat({AudioPage(7, 16000), AudioPage(7, kNoGranule)}), 16000},
      // The last page starts more than a block before the end of the file.
      {"a long last page", Concat({AudioPage(7, 16000), AudioPage(7, 32000, 20000, kEnds)}), 32000},
      {"nothing after the headers", Bytes{}, 8000},
  };
  for (const Case& c : cases) {
    auto stream = Read(Concat({head, c.tail}));
    ASSERT_TRUE(stream) << c.name;
    EXPECT_EQ(stream->sampleCount, c.samples) << c.name;
  }
}

class OggTags : public ::testing::Test {
 protected:
  // A Vorbis stream whose comment header (a title, a back cover, a front cover of 3000 bytes)
  // runs over pages of two segments.
  OggTags() {
    // 3000 bytes force the front cover to span many two-segment pages.
    std::string front(3000, 'F');
    const std::vector<std::string> fields = {
        "TITLE=Over many pages", "ARTIST=Someone",
        "METADATA_BLOCK_PICTURE=" + test::Base64(test::FlacPictureStructure(4, "image/png", "back")),
        "METADATA_BLOCK_PICTURE=" + test::Base64(test::FlacPictureStructure(3, "image/jpeg", front))};
    header = Join(Pages(5, {VorbisId(44100, 2, 0)}, 255, 0, kBegins));
    // A 300-byte header packet follows the comment packet, and at most two segments fit on a page.
    commentPages = Pages(5, {VorbisTags(fields), Bytes(300, 0x05)}, 2, 0, 0, 1);
    // Numbered right after the comment pages, so there is no gap in the sequence.
    audio = AudioPage(5, 44100, 40, kEnds, static_cast<uint32_t>(1 + commentPages.size()));
  }
  Bytes File(const std::vector<Bytes>& pages) const { return Concat({header, Join(pages), audio}); }

  Bytes header;
  std::vector<Bytes> commentPages;
  Bytes audio;
};

TEST_F(OggTags, TheCommentHeaderIsJoinedAcrossPagesWithTheFrontCover) {
  // Makes sure that the comment header spans enough pages for the insertion at index 3 to fall
  // inside it.
  ASSERT_GT(commentPages.size(), 8u);
  std::vector<Bytes> pages = commentPages;
  // Serial 77 is not the stream's, so its page must be skipped while the packet is joined.
  pages.insert(pages.begin() + 3, AudioPage(77, 1));  // another stream's page in between
  TagInfo info;
  std::optional<std::vector<uint8_t>> picture;
  ASSERT_EQ(ReadTags(File(pages), true, info, picture), true);
  EXPECT_EQ(info.title, u"Over many pages");
  EXPECT_EQ(info.artist, u"Someone");
  ASSERT_TRUE(picture);
  // Only the front cover (type 3) is returned, not the back cover listed before it.
  EXPECT_EQ(std::string(picture->begin(), picture->end()), std::string(3000, 'F'));
}

// Numbers the pages from `first` on and sets their checksums again.
void Renumber(std::vector<Bytes>& pages, uint32_t first) {
  for (Bytes& page : pages) {
    // The sequence number sits at offset 18, little-endian.
    for (int i = 0; i < 4; ++i) page[18 + i] = static_cast<uint8_t>(first >> (8 * i));
    // Zeroed first, because the checksum is defined over a page whose checksum field is zero.
    std::fill(page.begin() + 22, page.begin() + 26, 0);
    const uint32_t crc = Crc(page);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    ++first;
  }
}

TEST_F(OggTags, PagesWithoutSegmentsInsideThePacketAreSteppedOver) {
  std::vector<Bytes> pages = commentPages;
  // An empty continued page inside the packet and an empty page at the front; renumbering keeps
  // the sequence free of gaps, so only the empty pages differ.
  pages.insert(pages.begin() + 3, Page(kContinued, kNoGranule, 5, 0, {}, {}));
  pages.insert(pages.begin(), Page(0, 0, 5, 0, {}, {}));
  Renumber(pages, 1);
  // The audio page is renumbered to follow the two added pages.
  audio = AudioPage(5, 44100, 40, kEnds, static_cast<uint32_t>(1 + pages.size()));
  TagInfo info;
  std::optional<std::vector<uint8_t>> picture;
  ASSERT_EQ(ReadTags(File(pages), true, info, picture), true);
  EXPECT_EQ(info.title, u"Over many pages");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size(), 3000u);
}

TEST_F(OggTags, AMissingOrDamagedPageLosesTheComment) {
  std::vector<Bytes> missing = commentPages;
  // Dropping a page leaves a gap in the sequence numbers, and flipping a byte breaks a checksum.
  missing.erase(missing.begin() + 4);
  std::vector<Bytes> damaged = commentPages;
  damaged[4][30] ^= 0x40;
  for (const auto& pages : {missing, damaged}) {
    TagInfo info;
    std::optional<std::vector<uint8_t>> picture;
    // The result is false and both outputs stay untouched, so no part of a broken comment is used.
    EXPECT_EQ(ReadTags(File(pages), true, info, picture), false);
    EXPECT_EQ(info.title, u"");
    EXPECT_FALSE(picture);
  }
}

TEST(OggReader, OpusTagsAndTheWrongCommentHeader) {
  // Field names match without regard to case (title), and TRACKNUMBER 4/9 gives track 4.
  Bytes opus = Stream(9, OpusHead(2, 0, 48000), {OpusTags({"title=Opus", "TRACKNUMBER=4/9"})}, {48000});
  TagInfo info;
  std::optional<std::vector<uint8_t>> picture;
  ASSERT_EQ(ReadTags(opus, false, info, picture), true);
  EXPECT_EQ(info.title, u"Opus");
  EXPECT_EQ(info.track, 4);

  // A Vorbis stream whose second packet is Opus's comment header has no readable comment.
  Bytes mixed = Stream(7, VorbisId(44100, 2, 0), {OpusTags({"TITLE=x"})}, {100});
  EXPECT_EQ(ReadTags(mixed, false, info, picture), false);
}

TEST(OggReader, OggFlacPicturesAreHeaderPacketsOfTheirOwn) {
  using test::FlacPictureStructure;
  Bytes file = Stream(3, OggFlacId(44100, 2),
                      {FlacBlockPacket(4, test::VorbisCommentList({"TITLE=Ogg FLAC"}), false),
                       FlacBlockPacket(6, FlacPictureStructure(4, "image/png", "back"), false),
                       FlacBlockPacket(6, FlacPictureStructure(3, "image/jpeg", "front"), true)},
                      {44100});
  TagInfo info;
  std::optional<std::vector<uint8_t>> picture;
  ASSERT_EQ(ReadTags(file, true, info, picture), true);
  EXPECT_EQ(info.title, u"Ogg FLAC");
  ASSERT_TRUE(picture);
  // Each picture is a header packet of type 6; the front cover is returned even though the back
  // cover comes first.
  EXPECT_EQ(std::string(picture->begin(), picture->end()), "front");
}

TEST(OggPages, ChecksumMatchesTheFormatsDefinition) {
  Bytes page = AudioPage(1, 2, 600);
  // With the checksum field zeroed, prefixes of several lengths, including zero and the whole
  // page, are compared with the bitwise reference.
  page[22] = page[23] = page[24] = page[25] = 0;
  for (size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{27}, size_t{100}, page.size()}) {
    const Bytes part(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(OggChecksum(part), Crc(part)) << length;
  }
}

}  // namespace
}  // namespace mivo
