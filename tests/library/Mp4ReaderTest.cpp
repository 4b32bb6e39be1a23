/*
 * Tests the MP4 reader on files assembled in memory: FindFirstAacTrack and HasFileTypeBox on the
 * track structure, and ReadMp4Metadata on the item list. The helpers build boxes bottom-up. Each
 * Box prefixes a 4-byte big-endian size that counts its own 8-byte header, so nested calls give
 * consistent sizes. File puts an ftyp box first, then optional bytes, then moov, and MemorySource
 * hands those bytes to the reader.
 */
#include "library/Mp4Reader.h"

#include <gtest/gtest.h>

#include "TagFixture.h"

namespace mivo {
namespace {

using test::BigEndian;
using test::Bytes;
using test::Concat;
using test::ToBytes;

Bytes Box(std::string_view type, const Bytes& content) {
  // The size includes the 8-byte header: an empty box is 8 bytes, and a box with 100 bytes of
  // content is 108.
  return Concat({BigEndian(8 + content.size(), 4), ToBytes(type), content});
}
Bytes Box(std::string_view type, std::initializer_list<Bytes> children) { return Box(type, Concat(children)); }

Bytes Descriptor(uint8_t tag, const Bytes& content) {
  // The tag is followed by a four-byte length whose first three bytes carry only the continuation
  // bit 0x80. Contents of 128 bytes or more would set that bit in the last byte as well.
  return Concat({{tag, 0x80, 0x80, static_cast<uint8_t>(content.size())}, content});
}

const Bytes kAudioSpecificConfig = {0x14, 0x08};

Bytes Esds(uint8_t objectType) {
  // 13 bytes of decoder header beginning with objectType, then descriptor 0x05 carrying
  // kAudioSpecificConfig, which the reader must return as decoderConfig.
  Bytes decoderConfig = Concat({{objectType, 0x15}, Bytes(11, 0), Descriptor(0x05, kAudioSpecificConfig)});
  Bytes es = Concat({{0, 1, 0}, Descriptor(0x04, decoderConfig), Descriptor(0x06, {2})});
  // esds is a full box, hence the four zero bytes before the ES descriptor.
  return Box("esds", Concat({Bytes(4, 0), Descriptor(0x03, es)}));
}

Bytes SampleEntry(std::string_view type, const Bytes& children, uint16_t version = 0) {
  // The sample entry fields take 28 bytes with the version at offset 8; version 1 adds 16 more,
  // which the reader must skip to reach the children.
  Bytes fields = Concat({Bytes(8, 0), BigEndian(version, 2), Bytes(18, 0)});
  if (version == 1) fields.resize(fields.size() + 16, 0);
  return Box(type, Concat({fields, children}));
}

Bytes Mdhd(uint8_t version, uint32_t timeScale, uint64_t duration) {
  // Version 1 has 8-byte creation and modification times and an 8-byte duration; version 0 uses
  // 4-byte fields throughout.
  if (version == 1)
    return Box("mdhd", Concat({{1, 0, 0, 0}, Bytes(16, 0), BigEndian(timeScale, 4), BigEndian(duration, 8), Bytes(4, 0)}));
  return Box("mdhd", Concat({Bytes(12, 0), BigEndian(timeScale, 4), BigEndian(duration, 4), Bytes(4, 0)}));
}

Bytes Track(const Bytes& mdhd, const Bytes& sampleEntry) {
  // stsd holds a version word and an entry count of 1 before the sample entry.
  Bytes stsd = Box("stsd", Concat({Bytes(4, 0), BigEndian(1, 4), sampleEntry}));
  return Box("trak", {Box("tkhd", Bytes(84, 0)),
                      Box("mdia", {mdhd, Box("hdlr", Bytes(24, 0)), Box("minf", {Box("stbl", {stsd})})})});
}

Bytes File(const Bytes& moovChildren, const Bytes& before = {}) {
  return Concat({Box("ftyp", ToBytes("M4A \0\0\0\0")), before, Box("moov", moovChildren)});
}

std::optional<Mp4AacTrack> FindTrack(const Bytes& bytes) {
  MemorySource source(bytes);
  return FindFirstAacTrack(source);
}

TEST(Mp4Reader, FindsTheFirstAacTrackAndItsLength) {
  // This track carries object type 0x6B and must be passed over; every expected value below
  // belongs to the second track.
  Bytes mp3Track = Track(Mdhd(0, 44100, 44100), SampleEntry("mp4a", Esds(0x6B)));
  Bytes aacTrack = Track(Mdhd(0, 16000, 48000), SampleEntry("mp4a", Esds(0x40)));
  Bytes bytes = File(Concat({Box("mvhd", Bytes(100, 0)), mp3Track, aacTrack}));
  MemorySource source(bytes);
  EXPECT_TRUE(HasFileTypeBox(source));
  auto track = FindFirstAacTrack(source);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->decoderConfig, kAudioSpecificConfig);
  EXPECT_EQ(track->timeScale, 16000u);
  // 48000 units at a time scale of 16000 is 3 s, which is 3000 ms.
  EXPECT_EQ(track->LengthMs(), 3000u);
}

TEST(Mp4Reader, MediaHeaderVersionsAndUnknownDuration) {
  Bytes entry = SampleEntry("mp4a", Esds(0x40));
  // A duration beyond 32 bits needs version 1; at a scale of 1000, the units are already
  // milliseconds.
  EXPECT_EQ(FindTrack(File(Track(Mdhd(1, 1000, 123456789012ull), entry)))->LengthMs(), 123456789012ull);
  // An all-ones duration in either version, or a time scale of zero, gives a length of 0.
  EXPECT_EQ(FindTrack(File(Track(Mdhd(0, 1000, 0xFFFFFFFFu), entry)))->LengthMs(), 0u);
  EXPECT_EQ(FindTrack(File(Track(Mdhd(1, 1000, ~0ull), entry)))->LengthMs(), 0u);
  EXPECT_EQ(FindTrack(File(Track(Mdhd(0, 0, 5), entry)))->LengthMs(), 0u);
}

TEST(Mp4Reader, QuickTimeSampleEntriesAndLargeBoxes) {
  Bytes version1 = SampleEntry("mp4a", Box("wave", {Esds(0x40)}), 1);
  // A size field of 1 means that the real size follows in 8 bytes: 16 header bytes plus 3 bytes of
  // content.
  Bytes largeMdat = Concat({BigEndian(1, 4), ToBytes("mdat"), BigEndian(16 + 3, 8), Bytes(3, 0)});
  // largeMdat lies between ftyp and moov, so the reader must step over it by its 64-bit size to
  // find the track.
  auto track = FindTrack(File(Track(Mdhd(0, 8000, 8000), version1), largeMdat));
  ASSERT_TRUE(track);
  EXPECT_EQ(track->LengthMs(), 1000u);
}

TEST(Mp4Reader, DamagedFilesGiveNoTrack) {
  Bytes good = File(Track(Mdhd(0, 8000, 8000), SampleEntry("mp4a", Esds(0x40))));
  Bytes oversized = good;
  oversized[16] = 0x7F;  // moov, after the 16-byte ftyp, claims more than the file holds
  Bytes noEsds = File(Track(Mdhd(0, 8000, 8000), SampleEntry("mp4a", {})));
  Bytes otherCodec = File(Track(Mdhd(0, 8000, 8000), SampleEntry("samr", Esds(0x40))));
  // The first half of the file leaves moov cut short. This input, the missing esds, the non-mp4a
  // entry and empty input must each give nullopt.
  Bytes cut(good.begin(), good.begin() + good.size() / 2);
  for (const Bytes& bytes : {oversized, noEsds, otherCodec, cut, Bytes{}}) EXPECT_FALSE(FindTrack(bytes));
}

Bytes TextItem(std::string_view name, const Bytes& value) {
  // A four-byte word ending in 1 and four zero bytes precede the value inside the data box.
  return Box(name, {Box("data", Concat({{0, 0, 0, 1}, Bytes(4, 0), value}))});
}

Bytes Metadata(const Bytes& items, bool fullBox = true) {
  Bytes hdlr = Box("hdlr", Concat({Bytes(8, 0), ToBytes("mdirappl"), Bytes(9, 0)}));
  // With fullBox false, meta has no four version and flag bytes; the test below reads both
  // layouts.
  Bytes meta = Box("meta", Concat({fullBox ? Bytes(4, 0) : Bytes{}, hdlr, Box("ilst", items)}));
  return Box("udta", {meta});
}

std::optional<TagInfo> ReadMetadata(const Bytes& bytes) {
  MemorySource source(bytes);
  return ReadMp4Metadata(source);
}

TEST(Mp4Metadata, ReadsTheItemList) {
  Bytes items = Concat({
      TextItem("\xA9nam", ToBytes("Caf\xC3\xA9")), TextItem("\xA9" "ART", ToBytes("Artist")),
      TextItem("\xA9" "alb", ToBytes("Album")), TextItem("\xA9" "cmt", ToBytes("Comment")),
      TextItem("\xA9" "day", ToBytes("2004-05-06")), TextItem("gnre", {0, 9}),
      TextItem("trkn", {0, 0, 0, 5, 0, 9, 0, 0}), TextItem("covr", Bytes(50, 0xFF)),
  });
  for (bool fullBox : {true, false}) {
    auto info = ReadMetadata(File(Metadata(items, fullBox)));
    ASSERT_TRUE(info) << fullBox;
    EXPECT_EQ(info->title, u"Caf\u00e9");
    EXPECT_EQ(info->artist, u"Artist");
    EXPECT_EQ(info->album, u"Album");
    EXPECT_EQ(info->comment, u"Comment");
    EXPECT_EQ(info->genre, u"Jazz");  // gnre 9 is ID3 genre 8: numbers count from 1
    EXPECT_EQ(info->year, 2004);
    // trkn keeps the track number in its third and fourth bytes (5); the 9 after it is not
    // checked.
    EXPECT_EQ(info->track, 5);
  }
}

TEST(Mp4Metadata, TextsAreDecodedFromAtMost255Bytes) {
  Bytes twoByteChars;
  // 150 two-byte characters make 300 bytes. Only 255 are decoded, which is 127 whole characters,
  // and the odd last byte is dropped.
  for (int i = 0; i < 150; ++i) test::Append(twoByteChars, ToBytes("\xC3\xA9"));
  auto info = ReadMetadata(File(Metadata(Concat({TextItem("\xA9nam", twoByteChars),
                                                 TextItem("\xA9" "ART", ToBytes("\xF0\x9F\x8E\xB5"))}))));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->title, std::u16string(127, u'\u00e9'));
  // A four-byte UTF-8 sequence becomes a surrogate pair in UTF-16.
  EXPECT_EQ(info->artist, u"\U0001F3B5");
}

TEST(Mp4Metadata, NoItemListIsNoMetadata) {
  EXPECT_FALSE(ReadMetadata(File(Box("udta", Bytes{}))));
  // A file made of ftyp alone has no moov at all.
  EXPECT_FALSE(ReadMetadata(Box("ftyp", ToBytes("M4A "))));
}

}  // namespace
}  // namespace mivo
