/*
 * Checks the tag text helpers on small literal inputs: UTF-8 and UTF-16 decoding into
 * std::u16string, cutting text to a length, and reading a leading integer, where each expected
 * string also shows where decoding stops.
 */
#include "library/TagText.h"

#include <gtest/gtest.h>

#include "TagFixture.h"

namespace mivo {
namespace {

TEST(TagText, Utf8ObsoleteFormsAndSurrogatesBecomeQuestionMarks) {
  EXPECT_EQ(DecodeUtf8Text(test::ToBytes("a\xF8\x88\x80\x80\x80z")), u"a?z");
  EXPECT_EQ(DecodeUtf8Text(test::ToBytes("a\xED\xA0\x80z")), u"a?z");
  EXPECT_EQ(DecodeUtf8Text(test::ToBytes("a\xC3(z")), u"a");  // malformed continuation ends
  EXPECT_EQ(DecodeUtf8Text(test::ToBytes("ab\0cd")), u"ab");
}

TEST(TagText, Utf16StopsAtZeroAndIgnoresAnOddByte) {
  // An odd final byte is dropped and a zero unit ends the text; the bool picks the byte order, and
  // the second case, reading 0 then 'a' as 'a', shows true means high byte first.
  EXPECT_EQ(DecodeUtf16Text(test::Bytes{'a', 0, 'b', 0, 'c'}, false), u"ab");
  EXPECT_EQ(DecodeUtf16Text(test::Bytes{0, 'a', 0, 0, 0, 'b'}, true), u"a");
}

TEST(TagText, CutNeverLeavesHalfASurrogatePair) {
  // The note is one code point but two UTF-16 units, so a cut at 3 would fall between its halves
  // and the string goes back to 2 units; a cut past the length leaves the text as it was.
  std::u16string text = u"ab\U0001F3B5";
  CutText(text, 3);
  EXPECT_EQ(text, u"ab");
  text = u"abc";
  CutText(text, 5);
  EXPECT_EQ(text, u"abc");
}

TEST(TagText, LeadingNumberReadsLikeTheCLibrary) {
  struct Case {
    std::u16string_view text;
    int32_t value;
  } cases[] = {{u"3/12", 3}, {u" 7", 7}, {u"-2", -2}, {u"x1", 0}, {u"", 0}, {u"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value);
}

}  // namespace
}  // namespace mivo
