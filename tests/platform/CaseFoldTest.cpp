/*
 * Pins down case mapping one UTF-16 code unit at a time. Each unit maps to at most one other unit,
 * characters whose full mapping expands fall back to their simple mapping or stay put, and
 * non-letters and surrogate halves are left alone. ASCII must agree with the C library, strings
 * are mapped unit by unit, and case-blind comparison orders by the lower-cased units.
 */
#include "platform/CaseFold.h"

#include <gtest/gtest.h>

#include <cctype>

namespace mivo::platform::text {
namespace {

TEST(CaseFoldTest, SimpleMappingsAcrossScripts) {
  const struct {
    char16_t upper;
    char16_t lower;
  } pairs[] = {
      {u'A', u'a'},           {u'Z', u'z'},           {u'\u00C0', u'\u00E0'},  // Latin-1
      {u'\u0178', u'\u00FF'},  {u'\u0100', u'\u0101'},  {u'\u03A3', u'\u03C3'},  // Greek
      {u'\u0401', u'\u0451'},  {u'\u042F', u'\u044F'},  {u'\u0531', u'\u0561'},  // Cyrillic, Armenian
      {u'\u1E9E', u'\u00DF'},  {u'\uFF21', u'\uFF41'},  {u'\u24B6', u'\u24D0'},  // fullwidth, circled
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(static_cast<int>(p.upper));
    EXPECT_EQ(ToLower(p.upper), p.lower);
    // Lowering is idempotent: a letter that is already lower case maps to itself.
    EXPECT_EQ(ToLower(p.lower), p.lower);
    if (p.upper != u'\u1E9E') {  // capital sharp s lower-cases, but sharp s has no simple capital
      EXPECT_EQ(ToUpper(p.lower), p.upper);
    }
  }
}

TEST(CaseFoldTest, CharactersWhoseFullMappingExpandsUseTheSimpleOne) {
  EXPECT_EQ(ToLower(u'\u0130'), u'i');         // dotted capital I
  EXPECT_EQ(ToUpper(u'\u0131'), u'I');         // dotless small i
  EXPECT_EQ(ToUpper(u'\u00DF'), u'\u00DF');    // sharp s has no one-character capital
  EXPECT_EQ(ToUpper(u'\u1FB3'), u'\u1FBC');    // alpha with ypogegrammeni
  EXPECT_EQ(ToUpper(u'\u03C2'), u'\u03A3');    // final sigma
  EXPECT_EQ(ToLower(u'\u01C5'), u'\u01C6');    // titlecase digraph
  EXPECT_EQ(ToUpper(u'\u01C5'), u'\u01C4');
  EXPECT_EQ(ToLower(u'\u212A'), u'k');         // Kelvin sign
}

TEST(CaseFoldTest, NonLettersAreUnchanged) {
  // Surrogate halves are passed in one at a time, so a character outside the basic plane is never
  // mapped as a whole.
  for (const char16_t c : {u'0', u'_', u'\\', u'\u00D7', u'\xD83D', u'\xDE00', u'\uFFFF', u'\u65E5'}) {
    EXPECT_EQ(ToLower(c), c);
    EXPECT_EQ(ToUpper(c), c);
  }
}

TEST(CaseFoldTest, AsciiAgreesWithTheCLibrary) {
  for (int c = 0; c < 128; ++c) {
    // A program starts in the C locale, where tolower and toupper change only A to Z; that is the
    // behaviour ToLower and ToUpper must match here.
    EXPECT_EQ(ToLower(static_cast<char16_t>(c)), std::tolower(c)) << c;
    EXPECT_EQ(ToUpper(static_cast<char16_t>(c)), std::toupper(c)) << c;
  }
}

TEST(CaseFoldTest, StringsAreMappedUnitByUnit) {
  EXPECT_EQ(ToLower(u"\\Storage Card\\MUSIC\\\u00C9T\u00C9.mp3"), u"\\storage card\\music\\\u00E9t\u00E9.mp3");
  // The surrogate pair passes through untouched while the ASCII letters before it are raised.
  EXPECT_EQ(ToUpper(u"abc\xD83D\xDE00"), u"ABC\xD83D\xDE00");
}

TEST(CaseFoldTest, CompareOrdersByLowerCasedUnits) {
  const struct {
    std::u16string_view a, b;
    int sign;
  } cases[] = {
      {u"abc", u"ABC", 0},
      {u"", u"", 0},
      {u"\u00C4rger", u"\u00E4RGER", 0},
      {u"a", u"B", -1},
      {u"B", u"a", 1},
      {u"ab", u"ABC", -1},  // a prefix comes first
      {u"abc", u"AB", 1},
      {u"_", u"A", -1},     // '_' sorts before letters because letters compare lower-case
      {u"Z", u"\u00E0", -1},
  };
  for (const auto& c : cases) {
    // The pointer difference gives the row index for the trace.
    SCOPED_TRACE(&c - cases);
    const int result = CompareNoCase(c.a, c.b);
    // Only the sign of CompareNoCase is fixed, so it is reduced to -1, 0 or 1. For example, 'Z'
    // lowers to 'z' (0x7A), which is below 0xE0, giving -1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0);
  }
}

}  // namespace
}  // namespace mivo::platform::text
