/*
 * Tests the text conversions: FromUtf8 replaces invalid UTF-8 while FromUtf8Strict rejects it with
 * nullopt, ToUtf8 encodes UTF-16 and replaces unpaired surrogates, and FromAnsi and ToAnsi map the
 * single-byte code page to and from UTF-16.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace mivo::platform::text {
namespace {

struct Utf8Case {
  const char* utf8;
  std::u16string utf16;
};

// Each valid case must decode the same in both decoders and encode back byte for byte, including
// the empty string, the last code point, U+FFFD and a private-use character.
TEST(TextTest, ValidUtf8RoundTripsThroughUtf16) {
  const Utf8Case cases[] = {
      {"", u""},
      {"Abba - Waterloo.mp3", u"Abba - Waterloo.mp3"},
      {"Caf\xC3\xA9 Tacvba", u"Caf\u00E9 Tacvba"},
      {"\xE2\x82\xAC\xE6\x97\xA5\xE6\x9C\xAC", u"\u20AC\u65E5\u672C"},
      {"\xF0\x9F\x98\x80!", u"\xD83D\xDE00!"},              // U+1F600
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},                 // U+10FFFF, the last code point
      {"\xEF\xBF\xBD\xEE\x80\x80", u"\uFFFD\uE000"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(FromUtf8Strict(c.utf8), c.utf16);
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
  }
}

// A truncated but well-begun sequence such as E2 82 becomes one U+FFFD, while bytes that can never
// continue the sequence each get their own: C0 AF yields two, and F4 90 80 80 yields four, since
// 90 cannot follow F4.
TEST(TextTest, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  const Utf8Case cases[] = {
      {"a\x80z", u"a\uFFFDz"},                         // stray continuation byte
      {"a\xFFz", u"a\uFFFDz"},
      {"a\xE2\x82z", u"a\uFFFDz"},                     // truncated three-byte sequence
      {"a\xF0\x9F\x98", u"a\uFFFD"},                   // truncated four-byte sequence at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                   // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},         // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},         // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xC3", u"\uFFFD"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(FromUtf8Strict(c.utf8), std::nullopt);
  }
}

// In the third case the first high surrogate has no partner, so it alone is replaced and the
// following pair still becomes U+1F600.
TEST(TextTest, UnpairedSurrogatesBecomeReplacementInUtf8) {
  EXPECT_EQ(ToUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8(u"\xDE00" "b"), "\xEF\xBF\xBD" "b");
  EXPECT_EQ(ToUtf8(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

TEST(TextTest, Windows1252HighControlsMapToTheirCharacters) {
  const struct {
    unsigned char byte;
    char16_t character;
  } cases[] = {
      {0x80, u'\u20AC'}, {0x82, u'\u201A'}, {0x83, u'\u0192'}, {0x85, u'\u2026'}, {0x8A, u'\u0160'},
      {0x8C, u'\u0152'}, {0x8E, u'\u017D'}, {0x91, u'\u2018'}, {0x93, u'\u201C'}, {0x96, u'\u2013'},
      {0x97, u'\u2014'}, {0x99, u'\u2122'}, {0x9C, u'\u0153'}, {0x9F, u'\u0178'},
      // left undefined by the code page: kept as the C1 control of the same value
      {0x81, u'\u0081'}, {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'},
      {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    const std::string ansi(1, static_cast<char>(c.byte));
    EXPECT_EQ(FromAnsi(ansi), std::u16string(1, c.character));
    EXPECT_EQ(ToAnsi(std::u16string(1, c.character)), ansi);
  }
}

// All 256 bytes, the null included, must decode to distinct characters for the round trip to
// return them.
TEST(TextTest, EveryAnsiByteSurvivesARoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

// Unmappable characters become '?' unless another replacement is given, one per character, not per
// UTF-16 unit.
TEST(TextTest, CharactersOutsideTheCodePageAreReplaced) {
  EXPECT_EQ(ToAnsi(u"\u65E5\u00E9"), "?\xE9");
  EXPECT_EQ(ToAnsi(u"x\xD83D\xDE00y", '_'), "x_y");  // a surrogate pair is one character
  EXPECT_EQ(ToAnsi(u"\u0080"), "?");                  // 0x80 is the euro sign, not U+0080
}

}  // namespace
}  // namespace mivo::platform::text
