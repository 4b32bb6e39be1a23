/*
 * Tests the ID3 readers on tags built in memory by TagFixture helpers. ParseId3v2Tag is checked
 * for text encodings, frame IDs of each version, size rules, frame flags, extended headers, header
 * checks and picture extraction. ParseId3v1Tag is checked on fixed 128-byte tags. The Parse helper
 * gathers the return value, the texts and the optional picture into one value, so each case can
 * check any of them.
 */
#include <gtest/gtest.h>

#include "TagFixture.h"
#include "library/Id3v1Reader.h"
#include "library/Id3v2Reader.h"

namespace mivo {
namespace {

using test::Bytes;
using test::Id3Frame;
using test::Id3Tag;
using test::Id3Text;
using test::ToBytes;

struct Parsed {
  bool ok = false;
  TagInfo info;
  std::optional<Bytes> picture;
};

// rawPicture is passed next to wantPicture in Id3v2Options; the picture stays nullopt unless
// wantPicture is set.
Parsed Parse(const Bytes& tag, bool wantPicture = false, bool rawPicture = false) {
  Parsed parsed;
  parsed.ok = ParseId3v2Tag(tag, Id3v2Options{wantPicture, rawPicture}, parsed.info, parsed.picture);
  return parsed;
}

// Writes each UTF-16 code unit in the chosen byte order and adds no byte-order mark, so callers
// prepend one when a case needs it.
Bytes Utf16(std::u16string_view text, bool bigEndian) {
  Bytes out;
  for (char16_t c : text) {
    uint8_t hi = static_cast<uint8_t>(c >> 8), lo = static_cast<uint8_t>(c);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

// Encoding 0 maps E9 and 80 to é and €, as in Windows-1252, and stops at a zero byte. Encoding 1
// needs a byte-order mark of either order, 2 is big-endian without one, and 3 is UTF-8. A
// four-byte UTF-8 sequence becomes a surrogate pair. A malformed UTF-8 sequence ends the text
// where it starts.
TEST(Id3v2, TextEncodings) {
  struct Case {
    const char* name;
    Bytes content;
    std::u16string title;
  } cases[] = {
      {"ansi", Id3Text(0, ToBytes("Caf\xE9 \x80")), u"Caf\u00e9 \u20ac"},
      {"ansi stops at zero", Id3Text(0, ToBytes("One\0Two")), u"One"},
      {"utf-16 FF FE", Id3Text(1, test::Concat({{0xFF, 0xFE}, Utf16(u"\u0416a", false)})), u"\u0416a"},
      {"utf-16 FE FF swapped", Id3Text(1, test::Concat({{0xFE, 0xFF}, Utf16(u"\u0416a", true)})), u"\u0416a"},
      {"utf-16be without mark", Id3Text(2, Utf16(u"\u0416b", true)), u"\u0416b"},
      {"utf-8", Id3Text(3, ToBytes("\xC3\xA9\xE2\x82\xAC")), u"\u00e9\u20ac"},
      {"utf-8 four bytes", Id3Text(3, ToBytes("a\xF0\x9F\x8E\xB5")), u"a\U0001F3B5"},
      {"utf-8 stray continuation ends", Id3Text(3, ToBytes("ab\x80z")), u"ab"},
      {"utf-8 cut-off sequence ends", Id3Text(3, ToBytes("ab\xE2\x82")), u"ab"},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(Id3Tag(4, Id3Frame(4, "TIT2", c.content)));
    ASSERT_TRUE(parsed.ok) << c.name;
    EXPECT_EQ(parsed.info.title, c.title) << c.name;
  }
}

TEST(Id3v2, UnreadableEncodingLeavesTheEarlierText) {
  Bytes frames = test::Concat({Id3Frame(3, "TIT2", Id3Text(0, ToBytes("Kept"))),
                               Id3Frame(3, "TIT2", Id3Text(1, ToBytes("No mark"))),
                               Id3Frame(3, "TIT2", Id3Text(7, ToBytes("Bad")))});
  // The second frame uses encoding 1 with no byte-order mark, and the third an encoding number 7.
  // Both are dropped, so the title from the first frame stays.
  EXPECT_EQ(Parse(Id3Tag(3, frames)).info.title, u"Kept");
}

TEST(Id3v2, LaterFramesReplaceEarlierOnesAndTrackIsTheNumberBeforeTheSlash) {
  Bytes frames = test::Concat({
      Id3Frame(3, "TIT2", Id3Text(0, ToBytes("First"))),
      Id3Frame(3, "TXXX", Id3Text(0, ToBytes("ignored"))),
      Id3Frame(3, "TRCK", Id3Text(0, ToBytes("3/12"))),
      Id3Frame(3, "TIT2", Id3Text(0, ToBytes("Second"))),
      Id3Frame(3, "TPE1", Id3Text(0, ToBytes("Artist"))),
      Id3Frame(3, "TALB", Id3Text(0, ToBytes("Album"))),
  });
  Parsed parsed = Parse(Id3Tag(3, frames));
  EXPECT_EQ(parsed.info.title, u"Second");
  EXPECT_EQ(parsed.info.artist, u"Artist");
  EXPECT_EQ(parsed.info.album, u"Album");
  // "3/12" gives track 3: only the number before the slash is read. The TXXX frame is skipped and
  // does not disturb the frames after it.
  EXPECT_EQ(parsed.info.track, 3);
}

TEST(Id3v2, Version2FramesHaveThreeLetterIds) {
  Bytes frames = test::Concat({Id3Frame(2, "TT2", Id3Text(0, ToBytes("Old"))),
                               Id3Frame(2, "TRK", Id3Text(0, ToBytes("9")))});
  Parsed parsed = Parse(Id3Tag(2, frames));
  EXPECT_EQ(parsed.info.title, u"Old");
  EXPECT_EQ(parsed.info.track, 9);
}

TEST(Id3v2, TextsAreCutTo254Characters) {
  Parsed parsed = Parse(Id3Tag(3, Id3Frame(3, "TIT2", Id3Text(0, Bytes(300, 'x')))));
  // 300 bytes of text are cut to 254 characters.
  EXPECT_EQ(parsed.info.title.size(), 254u);
}

// Version 2.4 frame sizes are syncsafe; some writers store them plain. A 256-byte frame shows the
// difference (plain 00 00 01 00, syncsafe 00 00 02 00), and both readings are syncsafe bytes.
TEST(Id3v2, Version4FrameSizesSyncsafeWithPlainFallback) {
  Bytes longTitle = Id3Text(0, Bytes(255, 'a'));
  for (bool plain : {false, true}) {
    // The 256-byte title must be sized correctly both ways, or the TPE1 frame after it would be
    // read from the wrong offset.
    Bytes frames = test::Concat({Id3Frame(4, "TIT2", longTitle, plain),
                                 Id3Frame(4, "TPE1", Id3Text(0, ToBytes("After")), plain)});
    Parsed parsed = Parse(Id3Tag(4, frames));
    EXPECT_EQ(parsed.info.title.size(), 254u) << plain;
    EXPECT_EQ(parsed.info.artist, u"After") << plain;
  }
}

// Flag 0x01 puts a 4-byte syncsafe data length before the text, and it is skipped. Flag 0x02
// unsynchronises the frame: FF 00 FE becomes FF FE, a little-endian byte-order mark, before "U".
TEST(Id3v2, Version4DataLengthIndicatorAndFrameUnsynchronisation) {
  Bytes withLength = test::Concat({test::Syncsafe(5), Id3Text(0, ToBytes("Len"))});
  Bytes unsynced = Id3Text(1, {0xFF, 0x00, 0xFE, 'U', 0});
  Bytes frames = test::Concat({Id3Frame(4, "TIT2", withLength, false, 0x01),
                               Id3Frame(4, "TPE1", unsynced, false, 0x02),
                               Id3Frame(4, "TALB", Id3Text(0, ToBytes("zip")), false, 0x08)});
  Parsed parsed = Parse(Id3Tag(4, frames));
  EXPECT_EQ(parsed.info.title, u"Len");
  EXPECT_EQ(parsed.info.artist, u"U");
  EXPECT_EQ(parsed.info.album, u"");  // compressed frames are not read
}

// Flag 0x40 announces an extended header. The v3 size (6) counts the bytes after its own 4-byte
// size field. The v4 size (6) counts the whole header, here the 4-byte size, a flag-byte count of
// 1 and one flag byte.
TEST(Id3v2, ExtendedHeaderIsSkipped) {
  Bytes title = Id3Frame(3, "TIT2", Id3Text(0, ToBytes("Behind")));
  Bytes v3 = test::Concat({test::BigEndian(6, 4), Bytes(6, 0), title});
  Bytes v4 = test::Concat({test::Syncsafe(6), {1, 0}, Id3Frame(4, "TIT2", Id3Text(0, ToBytes("Behind")))});
  EXPECT_EQ(Parse(Id3Tag(3, v3, 16, 0x40)).info.title, u"Behind");
  EXPECT_EQ(Parse(Id3Tag(4, v4, 16, 0x40)).info.title, u"Behind");
}

TEST(Id3v2, BadFramesEndTheWalkInsideTheTag) {
  Bytes good = Id3Frame(3, "TIT2", Id3Text(0, ToBytes("Good")));
  // A frame size of 0x7FFFFFF0 runs past the tag, and a size of zero holds no content. Either one
  // stops the walk, so the TALB frame after it is never read.
  Bytes oversized = test::Concat({ToBytes("TPE1"), test::BigEndian(0x7FFFFFF0, 4), {0, 0}, Id3Text(0, ToBytes("x"))});
  Bytes empty = test::Concat({ToBytes("TPE1"), test::BigEndian(0, 4), {0, 0}});
  for (const Bytes& bad : {oversized, empty}) {
    Bytes frames = test::Concat({good, bad, Id3Frame(3, "TALB", Id3Text(0, ToBytes("Never")))});
    Parsed parsed = Parse(Id3Tag(3, frames, 0));
    EXPECT_EQ(parsed.info.title, u"Good");
    EXPECT_EQ(parsed.info.album, u"");
  }
}

TEST(Id3v2, HeaderChecks) {
  Bytes frame = Id3Frame(3, "TIT2", Id3Text(0, ToBytes("T")));
  Bytes v5 = Id3Tag(3, frame);
  v5[3] = 5;
  Bytes cut = Id3Tag(3, frame);
  cut.resize(cut.size() - 4);
  EXPECT_FALSE(Parse(v5).ok);
  EXPECT_FALSE(Parse(cut).ok);
  // The header declares a 5-byte body, too small to hold even one frame.
  EXPECT_FALSE(Parse(ToBytes("ID3\3\0\0\0\0\0\5abcde")).ok);  // too small for a frame
  EXPECT_FALSE(Parse(ToBytes("TAG")).ok);
  // With 0 as the third argument, the reported length is the 10-byte header plus the frame.
  EXPECT_EQ(Id3v2TagLength(Id3Tag(3, frame, 0)), 10 + frame.size());
}

// APIC: encoding, MIME type, picture type, description, data.
Bytes Apic(uint8_t encoding, std::string_view mime, const Bytes& description, const Bytes& data) {
  // The zero ends the MIME text, and 3 is the picture type; the description must carry its own
  // terminator.
  return test::Concat({{encoding}, ToBytes(mime), {0, 3}, description, data});
}

// Both byte strings open with the JPEG or PNG signature and contain FF 00 pairs. kJpeg must come
// back unchanged, so FF 00 12 is kept in an APIC frame.
const Bytes kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0xFF, 0x00, 0x12, 0xFF, 0xD9};
const Bytes kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0xFF, 0x00, 0x01};

TEST(Id3v2Picture, ExtractsJpegAndPngAfterTheDescription) {
  struct Case {
    const char* name;
    Bytes frame;
    Bytes expected;
  } cases[] = {
      {"jpeg", Apic(0, "image/jpeg", {'d', 0}, kJpeg), kJpeg},
      {"png", Apic(0, "image/png", {0}, kPng), kPng},
      {"utf-16 description with byte-order mark", Apic(1, "image/jpeg", {0xFF, 0xFE, 'c', 0, 0, 0}, kJpeg), kJpeg},
      {"unsynchronised jpeg", Apic(0, "image/jpeg", {0}, {0xFF, 0xD8, 0xFF, 0x00, 0xE0, 0x01, 0xFF, 0x00, 0x00}),
       {0xFF, 0xD8, 0xFF, 0xE0, 0x01, 0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(Id3Tag(3, Id3Frame(3, "APIC", c.frame)), true);
    ASSERT_TRUE(parsed.picture) << c.name;
    EXPECT_EQ(*parsed.picture, c.expected) << c.name;
  }
}

// With rawPicture set, the FF 00 pair that the case above drops stays in the returned bytes.
TEST(Id3v2Picture, RawPictureWritesTheStoredBytes) {
  Bytes stored = {0xFF, 0xD8, 0xFF, 0x00, 0xE0, 0x01};
  Parsed parsed = Parse(Id3Tag(3, Id3Frame(3, "APIC", Apic(0, "image/jpeg", {0}, stored))), true, true);
  EXPECT_EQ(parsed.picture, stored);
}

TEST(Id3v2Picture, OnlyWhenAskedAndTheLastUsableOneWins) {
  Bytes frames = test::Concat({Id3Frame(3, "APIC", Apic(0, "image/png", {0}, kPng)),
                               Id3Frame(3, "APIC", Apic(0, "image/jpeg", {0}, kJpeg)),
                               Id3Frame(3, "APIC", Apic(0, "image/jpeg", {0}, {1, 2, 3}))});
  // No picture is returned unless wantPicture is set. The third frame's data {1, 2, 3} is neither
  // JPEG nor PNG, so the second frame's JPEG is the last usable one and wins.
  EXPECT_FALSE(Parse(Id3Tag(3, frames)).picture);
  EXPECT_EQ(Parse(Id3Tag(3, frames), true).picture, kJpeg);
}

TEST(Id3v2Picture, Version2PicFrame) {
  // A v2 PIC frame gives a three-letter image format ("PNG") instead of a MIME type, followed by
  // the picture type, a zero-terminated description and the data.
  Bytes pic = test::Concat({{0}, ToBytes("PNG"), {3}, ToBytes("desc"), {0}, kPng});
  EXPECT_EQ(Parse(Id3Tag(2, Id3Frame(2, "PIC", pic)), true).picture, kPng);
}

// Fixed offsets: "TAG" at 0, title at 3, artist at 33, album at 63 with spaces filling its 30
// bytes, year at 93. Byte 125 is zeroByte and byte 126 is the track.
Bytes Id3v1(std::string_view title, std::string_view year, uint8_t zeroByte, uint8_t track) {
  Bytes tag(128, 0);
  std::copy_n("TAG", 3, tag.begin());
  std::copy(title.begin(), title.end(), tag.begin() + 3);
  std::copy_n("Artist", 6, tag.begin() + 33);
  std::fill_n(tag.begin() + 63, 30, ' ');
  std::copy_n("Album", 5, tag.begin() + 63);
  std::copy(year.begin(), year.end(), tag.begin() + 93);
  tag[125] = zeroByte;
  tag[126] = track;
  return tag;
}

TEST(Id3v1, ReadsTheFixedFields) {
  TagInfo info;
  ASSERT_TRUE(ParseId3v1Tag(Id3v1("Caf\xE9   ", "1987", 0, 7), info));
  // Trailing spaces are trimmed, and E9 is read as é.
  EXPECT_EQ(info.title, u"Caf\u00e9");
  EXPECT_EQ(info.artist, u"Artist");
  EXPECT_EQ(info.album, u"Album");
  EXPECT_EQ(info.year, 1987);
  EXPECT_EQ(info.track, 7);

  TagInfo v10;
  ASSERT_TRUE(ParseId3v1Tag(Id3v1(std::string(30, 'x'), "19x9", 'c', 7), v10));
  EXPECT_EQ(v10.title.size(), 30u);
  // "19x9" gives 19: the year is read up to the first non-digit.
  EXPECT_EQ(v10.year, 19);
  EXPECT_EQ(v10.track, 0);  // a comment runs through byte 125: version 1.0, no track

  TagInfo none;
  Bytes notTag = Id3v1("x", "2000", 0, 1);
  notTag[0] = 'X';
  EXPECT_FALSE(ParseId3v1Tag(notTag, none));
  // A tag is rejected when it lacks "TAG" at the start or is shorter than 128 bytes.
  EXPECT_FALSE(ParseId3v1Tag(Bytes(127, 0), none));
}

}  // namespace
}  // namespace mivo
