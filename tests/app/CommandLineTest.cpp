/*
 * Tests ParseCommandLine and ParseNumber. Each case passes a vector of argument strings, then
 * checks the parsed line's fields or, for refused input, that no line came back and that an error
 * text was given. The --post cases pin down the range each of its three numbers must fit.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// A slash or a minus introduces the switch, and letter case does not matter. The bare word becomes
// the music folder instead.
TEST(CommandLine, RegistrationSwitchesAfterSlashOrMinusInAnyCase) {
  struct Case {
    const char* argument;
    RegistrationSwitch expected;
  } cases[] = {
      {"/RegServer", RegistrationSwitch::Register},   {"-regserver", RegistrationSwitch::Register},
      {"-UNREGSERVER", RegistrationSwitch::Unregister}, {"/unregServer", RegistrationSwitch::Unregister},
  };
  for (const auto& c : cases) {
    auto result = ParseCommandLine({c.argument});
    ASSERT_TRUE(result.line) << c.argument;
    EXPECT_EQ(result.line->registration, c.expected) << c.argument;
  }
  // Without its introducer the word is a music folder, not a switch.
  auto plain = ParseCommandLine({"RegServer"});
  ASSERT_TRUE(plain.line);
  EXPECT_EQ(plain.line->registration, RegistrationSwitch::None);
  EXPECT_EQ(plain.line->musicFolder, "RegServer");
}

TEST(CommandLine, OptionsWithValues) {
  // --screen splits 240x320 into width and height, and --headless takes no value. The last
  // argument, which is no known option, becomes the music folder.
  auto result = ParseCommandLine({"--device", "/tmp/d", "--screen", "240x320", "--dpi", "96", "--script", "s.txt",
                                  "--engine", "gstreamer", "--headless", "/music"});
  ASSERT_TRUE(result.line) << result.error;
  const CommandLine& line = *result.line;
  EXPECT_EQ(line.deviceFolder, "/tmp/d");
  EXPECT_EQ(line.screenWidth, 240);
  EXPECT_EQ(line.screenHeight, 320);
  EXPECT_EQ(line.dotsPerInch, 96);
  EXPECT_EQ(line.scriptFile, "s.txt");
  EXPECT_EQ(line.engine, "gstreamer");
  EXPECT_TRUE(line.headless);
  EXPECT_EQ(line.musicFolder, "/music");
}

TEST(CommandLine, PostTakesFiveArgumentsInDecimalOrHex) {
  // After the two texts, of which the first is the class name, come the message, wParam and
  // lParam. Here they are given in hex, in decimal and as a negative decimal.
  auto result = ParseCommandLine({"--post", "Mivo", "Mivo", "0x8027", "1", "-1"});
  ASSERT_TRUE(result.line) << result.error;
  ASSERT_TRUE(result.line->post);
  EXPECT_EQ(result.line->post->className, "Mivo");
  EXPECT_EQ(result.line->post->message, 0x8027u);
  EXPECT_EQ(result.line->post->wParam, 1u);
  EXPECT_EQ(result.line->post->lParam, -1);
}

// MSG must fit 0..0xFFFFFFFF, WPARAM 0..UINTPTR_MAX and LPARAM the signed pointer range. For
// example, 0x100000001 is refused rather than cut to 32 bits, where it would be 1.
TEST(CommandLine, PostTakesEachNumberOnlyWithinItsRange) {
  struct Case {
    std::vector<std::string> numbers;  // MSG WPARAM LPARAM
    const char* wrong;                 // the name the error gives; nullptr when accepted
  } cases[] = {
      {{"0xFFFFFFFF", "0xFFFFFFFFFFFFFFFF", "-0x8000000000000000"}, nullptr},
      {{"0", "0", "0x7FFFFFFFFFFFFFFF"}, nullptr},
      {{"0x100000001", "0", "0"}, "MSG"},  // would arrive as message 1
      {{"-1", "0", "0"}, "MSG"},
      {{"1", "-1", "0"}, "WPARAM"},
      {{"1", "0x10000000000000000", "0"}, "WPARAM"},
      {{"1", "0", "0x8000000000000000"}, "LPARAM"},  // would arrive negative
      {{"1", "0", "-0x8000000000000001"}, "LPARAM"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--post", "Mivo", "Mivo"};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());
    auto result = ParseCommandLine(arguments);
    SCOPED_TRACE(c.numbers[0] + " " + c.numbers[1] + " " + c.numbers[2]);
    // Accepted cases need only a line. Refused ones need no line and an error that names the
    // argument at fault.
    if (!c.wrong) {
      ASSERT_TRUE(result.line) << result.error;
      continue;
    }
    EXPECT_FALSE(result.line);
    EXPECT_TRUE(result.error.starts_with(std::string("--post: ") + c.wrong + " must be a number from "))
        << result.error;
  }
  // The widest accepted values reach the fields unchanged: all 32 bits set for the message, all 64
  // set for wParam, and the lowest signed value for lParam.
  auto extremes = ParseCommandLine({"--post", "A", "B", "0xFFFFFFFF", "0xFFFFFFFFFFFFFFFF", "-0x8000000000000000"});
  ASSERT_TRUE(extremes.line);
  EXPECT_EQ(extremes.line->post->message, 0xFFFFFFFFu);
  EXPECT_EQ(extremes.line->post->wParam, UINTPTR_MAX);
  EXPECT_EQ(extremes.line->post->lParam, INTPTR_MIN);
}

// ParseNumber reads decimal, or hex after 0x, with an optional minus into int64. A value beyond
// the signed range, such as 0xFFFFFFFFFFFFFFFF or 2^63, gives no number instead of wrapping, and a
// lone minus is no number either.
TEST(CommandLine, NumbersThatDoNotFitSixtyFourSignedBitsAreNotNumbers) {
  EXPECT_EQ(ParseNumber("0x7FFFFFFFFFFFFFFF"), INT64_MAX);
  EXPECT_EQ(ParseNumber("-0x8000000000000000"), INT64_MIN);
  EXPECT_EQ(ParseNumber("0xFFFFFFFFFFFFFFFF"), std::nullopt);  // not -1
  EXPECT_EQ(ParseNumber("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ParseNumber("-"), std::nullopt);
}

TEST(CommandLine, WrongArgumentsAreRefused) {
  // The refused cases: an unknown option, an option missing its value, a screen size without x,
  // zero or too large, a negative size, a non-numeric or zero dpi, --post with too few numbers or
  // a non-number, and two plain words.
  const std::vector<std::vector<std::string>> wrong = {
      {"--bogus"}, {"--device"}, {"--screen", "480"}, {"--screen", "0x0"}, {"--dpi", "abc"}, {"--dpi", "0"},
      {"--screen", "100000x100000"}, {"--screen", "-480x800"},
      {"--post", "Mivo", "Mivo", "1", "2"}, {"--post", "Mivo", "Mivo", "x", "2", "3"}, {"a", "b"},
  };
  for (const auto& arguments : wrong) {
    auto result = ParseCommandLine(arguments);
    EXPECT_FALSE(result.line) << arguments[0];
    EXPECT_FALSE(result.error.empty());
  }
}

}  // namespace
}  // namespace mivo
