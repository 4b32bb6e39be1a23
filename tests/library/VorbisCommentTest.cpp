/*
 * Exercises ParseVorbisComment on comment lists built in memory, and DecodeBase64 on its own. The
 * parser fills a TagInfo from named fields and, when given a CoverChoice, offers it each
 * METADATA_BLOCK_PICTURE value so that one picture ends up chosen; a null CoverChoice is accepted.
 * The return value only reports whether a vendor string and a field count were there, while short
 * or odd fields end or skip reading without making it fail.
 */
#include "library/VorbisComment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TagFixture.h"
#include "library/Base64.h"

namespace mivo {
namespace {

using test::Bytes;
using test::ToBytes;

// Passes count on to the list builder as the field count to write; the default -1 is passed on
// unchanged.
Bytes CommentList(const std::vector<std::string>& fields, int64_t count = -1) {
  return test::VorbisCommentList(fields, count);
}

// Artist keeps the first of three differently cased ARTIST fields, comment takes the DESCRIPTION
// value that precedes COMMENT here, year is the leading number of 2011-02-03 and track that of
// 3/12; the field without '=' and the one with an empty name do not stop the parse.
TEST(VorbisComment, ReadsTheKnownFieldsInAnyCaseAndTheFirstOfEachName) {
  Bytes list = CommentList({"title=Song \xF0\x9F\x8E\xB5 \xC3\xA9", "ARTIST=First", "Artist=Second", "ALBUM=Album",
                            "DESCRIPTION=Described", "COMMENT=Commented", "GENRE=Drone", "DATE=2011-02-03",
                            "TRACKNUMBER=3/12", "TRACKTOTAL=12", "no equals sign", "=empty name"});
  TagInfo info;
  ASSERT_TRUE(ParseVorbisComment(list, info, nullptr));
  EXPECT_EQ(info.title, u"Song \U0001F3B5 \u00e9");
  EXPECT_EQ(info.artist, u"First");
  EXPECT_EQ(info.album, u"Album");
  EXPECT_EQ(info.comment, u"Described");
  EXPECT_EQ(info.genre, u"Drone");
  EXPECT_EQ(info.year, 2011);
  EXPECT_EQ(info.track, 3);
}

TEST(VorbisComment, CutsLongValuesWithoutHalvingACharacter) {
  std::string title = "TITLE=" + std::string(253, 'x');
  // Each added note is two UTF-16 units, so the value runs far past any cut and the cut lands
  // among the pairs.
  for (int i = 0; i < 200; ++i) title += "\xF0\x9F\x8E\xB5";
  TagInfo info;
  ASSERT_TRUE(ParseVorbisComment(CommentList({title}), info, nullptr));
  // 253 letters, then no room for both halves of the next character.
  EXPECT_EQ(info.title, std::u16string(253, u'x'));
}

TEST(VorbisComment, AFieldThatRunsPastTheListEndsTheReading) {
  Bytes list = CommentList({"TITLE=Kept", "ARTIST=Lost"});
  // Dropping two bytes leaves the ARTIST field's length claiming more than remains; the parse
  // still succeeds and keeps the fields read before it.
  list.resize(list.size() - 2);
  TagInfo info;
  ASSERT_TRUE(ParseVorbisComment(list, info, nullptr));
  EXPECT_EQ(info.title, u"Kept");
  EXPECT_EQ(info.artist, u"");

  // A count larger than the fields there are reads what is there.
  TagInfo counted;
  ASSERT_TRUE(ParseVorbisComment(CommentList({"ALBUM=A"}, 0xFFFFFFFF), counted, nullptr));
  EXPECT_EQ(counted.album, u"A");
}

TEST(VorbisComment, WithoutVendorStringOrCountThereIsNoList) {
  TagInfo info;
  EXPECT_FALSE(ParseVorbisComment(Bytes{}, info, nullptr));
  // A vendor length of 9 with only three bytes after it fails just like an empty buffer.
  EXPECT_FALSE(ParseVorbisComment(Bytes{9, 0, 0, 0, 'v', 'e', 'n'}, info, nullptr));
  Bytes noCount = CommentList({});
  // With no fields the list ends in its four-byte count, so removing four bytes leaves only the
  // vendor string.
  noCount.resize(noCount.size() - 4);
  EXPECT_FALSE(ParseVorbisComment(noCount, info, nullptr));
  EXPECT_TRUE(ParseVorbisComment(CommentList({}), info, nullptr));
}

TEST(VorbisComment, OffersThePicturesToTheCoverChoice) {
  const std::string back =
      "METADATA_BLOCK_PICTURE=" + test::Base64(test::FlacPictureStructure(4, "image/png", "back"));
  const std::string front =
      "metadata_block_picture=" + test::Base64(test::FlacPictureStructure(3, "image/jpeg", "front"));
  const std::string broken = "METADATA_BLOCK_PICTURE=AAAAAw==";  // a front cover's type, nothing more
  struct Case {
    std::vector<std::string> fields;
    std::optional<std::string> chosen;
  };
  // Front wins over back even when back comes first and front's field name is lowercase; a value
  // that is not base64, or decodes to a structure too short to hold a picture, is passed over; no
  // picture field leaves the choice empty.
  const Case cases[] = {
      {{back, front}, "front"},
      {{back, "METADATA_BLOCK_PICTURE=not base64!"}, "back"},
      {{broken, back}, "back"},
      {{"TITLE=No pictures"}, std::nullopt},
  };
  for (const Case& c : cases) {
    CoverChoice covers;
    TagInfo info;
    ASSERT_TRUE(ParseVorbisComment(CommentList(c.fields), info, &covers));
    auto& picture = covers.Picture();
    ASSERT_EQ(picture.has_value(), c.chosen.has_value()) << c.fields.front();
    if (picture) {
      // The chosen picture's bytes are compared with the last argument given to
      // FlacPictureStructure.
      EXPECT_EQ(std::string(picture->begin(), picture->end()), *c.chosen);
    }
  }
}

TEST(Base64, DecodesWithAndWithoutPaddingAndRefusesWhatNoEncoderWrites) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  // Padding may be left off, but a lone leftover character, a character outside the alphabet,
  // padding followed by more text, a line break, or a third padding character gives nullopt.
  const Case cases[] = {
      {"", ""},           {"TWFu", "Man"},       {"TWE=", "Ma"},         {"TWE", "Ma"},
      {"TQ==", "M"},      {"TQ", "M"},           {"+/+/", "\xFB\xFF\xBF"}, {"T", std::nullopt},
      {"TW@u", std::nullopt}, {"TQ==TQ==", std::nullopt}, {"TWFu\n", std::nullopt}, {"TQ===", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto decoded = DecodeBase64(ToBytes(std::string(c.text)));
    ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
    if (decoded) {
      EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes);
    }
  }
}

}  // namespace
}  // namespace mivo
