/*
 * Checks Format and FormatString, a printf-style formatter producing UTF-16 text. It covers
 * integer, character, floating and string conversions with flags, width, precision and '*'
 * arguments, and arguments that are missing or of the wrong type. It also checks cutting to a
 * capacity: output never writes past it, always ends with a terminator and never splits a
 * surrogate pair. Results are compared through Narrow.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

namespace mivo::platform {
namespace {

// Every unit at 0x80 or above becomes '#', so after Narrow non-ASCII characters are told apart
// only by their position.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '#';
  return out;
}

// A capacity of 256 keeps every expected result below the cut.
template <class... A>
std::u16string F(std::u16string_view format, const A&... args) {
  return FormatString(256, format, args...);
}

struct Case {
  std::u16string actual;
  std::u16string_view expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(Narrow(c.actual), Narrow(c.expected));
}

TEST(FormatTest, Integers) {
  const long longValue = -7;
  const unsigned long unsignedLong = 4000000000UL;
  // Arguments whose type differs from the conversion are converted rather than rejected: true
  // prints 1, 3.9 under %d prints 3, and %I64x reads all 64 bits of -1.
  ExpectAll({
      {F(u"%d|%i", 42, -42), u"42|-42"},
      {F(u"%d", INT_MIN), u"-2147483648"},
      {F(u"%lld", INT64_MIN), u"-9223372036854775808"},
      {F(u"%ld %lu", longValue, unsignedLong), u"-7 4000000000"},
      {F(u"%u", -1), u"4294967295"},                  // an int is reinterpreted as unsigned int
      {F(u"%x|%X", 255, 0xBEEF), u"ff|BEEF"},
      {F(u"%x", -1), u"ffffffff"},
      {F(u"%I64x", int64_t{-1}), u"ffffffffffffffff"},
      {F(u"%d", 0xFFFFFFFFu), u"-1"},                 // an unsigned int read as int
      {F(u"%o", 8), u"10"},
      {F(u"%c%c", u'x', char16_t{0x263A}), u"x\u263A"},
      {F(u"%d", true), u"1"},
      {F(u"%d", 3.9), u"3"},
  });
}

TEST(FormatTest, FlagsWidthAndPrecisionOfIntegers) {
  // A width only pads: 123 under %02d stays whole, and %0X with no width adds nothing. %.0d of 0
  // prints no digits at all.
  ExpectAll({
      {F(u"%02d:%02d", 5, 123), u"05:123"},
      {F(u"%5d|%-5d|", 42, 42), u"   42|42   |"},
      {F(u"%05d", -42), u"-0042"},
      {F(u"%08X", 0xABC), u"00000ABC"},
      {F(u"%0X", 0xAB), u"AB"},
      {F(u"%.3d|%.0d|", 7, 0), u"007||"},
      {F(u"%05.3d", 7), u"  007"},                   // a precision turns zero padding off
      {F(u"%+d % d", 5, 5), u"+5  5"},
      {F(u"%#x %#X %#o", 255, 255, 8), u"0xff 0XFF 010"},
      {F(u"%*d|%-*d|", 4, 1, 3, 2), u"   1|2  |"},
  });
}

TEST(FormatTest, FloatingPoint) {
  // An int under %f prints as a double (12 gives "12.0"), and an infinity prints "inf".
  ExpectAll({
      {F(u"%f", 1.5), u"1.500000"},
      {F(u"%.1f", 0.25), u"0.2"},                     // exact ties round to even, as printf does
      {F(u"%.1f", 4.96), u"5.0"},
      {F(u"%.2f", 3.14159), u"3.14"},
      {F(u"%.0f", 2.5), u"2"},
      {F(u"%f", -0.5), u"-0.500000"},
      {F(u"%8.3f|%-8.3f|", 3.14159, 3.14159), u"   3.142|3.142   |"},
      {F(u"%08.3f", -3.14159), u"-003.142"},
      {F(u"%.1f MB", 12), u"12.0 MB"},
      {F(u"%f", 1.0 / 0.0), u"inf"},
  });
  // 1e300 has 301 integer digits, plus ".0" that makes 303 units, which fits a capacity of 400
  // uncut.
  EXPECT_EQ(FormatString(400, u"%.1f", 1e300).size(), 303u);
}

TEST(FormatTest, Strings) {
  const std::u16string owned = u"owned";
  const char16_t* none = nullptr;
  // %s, %ls and %S all take UTF-16 text from a pointer, u16string or u16string_view. A null
  // pointer prints "(null)".
  ExpectAll({
      {F(u"%s (%d %s)", u"Abbey Road", 17, u"songs"), u"Abbey Road (17 songs)"},
      {F(u"%s|%s|%ls|%S", owned, std::u16string_view(u"view"), u"wide", u"big"), u"owned|view|wide|big"},
      {F(u"%s", none), u"(null)"},
      {F(u"%.3s|%6s|%-6s|", u"abcdef", u"ab", u"ab"), u"abc|    ab|ab    |"},
      {F(u"%s\\*", u"\\Storage Card\\Music"), u"\\Storage Card\\Music\\*"},
      {F(u"100%% done"), u"100% done"},
  });
}

TEST(FormatTest, MissingOrMismatchedArgumentsNeverReadBeyondTheList) {
  // Conversions past the supplied arguments print an empty value: nothing for %s and %c, 0 for %d
  // and %x, and 0.0 for %.1f.
  ExpectAll({
      {F(u"%d|%s|%c|%x|%.1f|", 7), u"7|||0|0.0|"},  // only the first has an argument
      {F(u"%d|%s|%c|%.1f|"), u"0|||0.0|"},
      {F(u"[%s]", 5), u"[]"},
      {F(u"[%d]", u"text"), u"[0]"},
      {F(u"%q %"), u"%q %"},       // unknown and unfinished conversions stay as written
      {F(u"%5"), u"%5"},
  });
}

TEST(FormatTest, NeverWritesPastTheBufferAndAlwaysTerminates) {
  const std::u16string_view full = u"abcdef-12345";
  // Capacities run from 0 to 14, past the 12 units of the full text. For example, capacity 5 gives
  // "abcd", length 4, with the terminator at buffer[4].
  for (size_t capacity = 0; capacity <= full.size() + 2; ++capacity) {
    SCOPED_TRACE(capacity);
    std::array<char16_t, 32> buffer;
    buffer.fill(u'#');
    const size_t length = Format(std::span(buffer.data(), capacity), u"%s-%d", u"abcdef", 12345);
    const size_t expected = capacity == 0 ? 0 : std::min(capacity - 1, full.size());
    EXPECT_EQ(length, expected);
    EXPECT_EQ(std::u16string_view(buffer.data(), length), full.substr(0, expected));
    if (capacity > 0) {
      EXPECT_EQ(buffer[length], u'\0');
    }
    // Units past the capacity keep their '#' fill, so nothing is written beyond the span.
    for (size_t i = std::max<size_t>(capacity, 1); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], u'#') << i;
    }
  }
}

TEST(FormatTest, HugeWidthsAndPrecisionsAreCut) {
  // Four units hold three characters plus the terminator, so width 100000, precision 99999 and a
  // '*' width of 2000000000 all stop at 3.
  char16_t buffer[4];
  EXPECT_EQ(Format(buffer, u"%100000d", 1), 3u);
  EXPECT_EQ(std::u16string_view(buffer), u"   ");
  EXPECT_EQ(Format(buffer, u"%.99999f", 1.0), 3u);
  EXPECT_EQ(std::u16string_view(buffer), u"1.0");
  EXPECT_EQ(Format(buffer, u"%-*s!", 2000000000, u"a"), 3u);
}

TEST(FormatTest, ACutDoesNotSplitASurrogatePair) {
  char16_t buffer[3];
  // Three units leave room for 'a' and one more unit. The surrogate pair is dropped whole rather
  // than halved, giving length 1; with four units it fits, giving 3.
  EXPECT_EQ(Format(buffer, u"a%s", u"\xD83D\xDE00"), 1u);
  EXPECT_EQ(std::u16string_view(buffer), u"a");
  char16_t roomy[4];
  EXPECT_EQ(Format(roomy, u"a%s", u"\xD83D\xDE00"), 3u);
}

TEST(FormatTest, FormatStringCutsLikeAFixedBuffer) {
  const std::u16string folder(300, u'x');
  // FormatString(260) acts like a 260-unit buffer: 300 'x's are cut to 259, and the trailing "\*"
  // is lost.
  EXPECT_EQ(FormatString(260, u"%s\\*", folder), std::u16string(259, u'x'));
  EXPECT_EQ(FormatString(260, u"\\%s", u"Music"), u"\\Music");
  EXPECT_EQ(FormatString(0, u"abc"), u"");
}

}  // namespace
}  // namespace mivo::platform
