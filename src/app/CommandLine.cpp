/*
 * Parses the argument list into a CommandLine in one left-to-right pass, stopping at the first
 * wrong argument with its message. Numbers go through ParseWrittenNumber, which keeps sign and
 * magnitude apart so that ParseNumber and the --post reader can range-check them before any
 * conversion. Options with values consume the following arguments by advancing the loop's shared
 * index, and the one bare argument becomes the music folder.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/DeviceProperties.h"

namespace mivo {

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "RegServer" and "UnregServer" come after '-' or '/', in any letter case, as on the handheld.
RegistrationSwitch RegistrationOf(const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return RegistrationSwitch::None;
  // A second '-' is skipped too, so "--RegServer" and "/REGSERVER" both reduce to "regserver".
  std::string word = Lower(argument.substr(argument[1] == '-' ? 2 : 1));
  if (word == "regserver") return RegistrationSwitch::Register;
  if (word == "unregserver") return RegistrationSwitch::Unregister;
  return RegistrationSwitch::None;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
  // The first x or X splits the sides: "480x800" gives 480 and 800, and a text without one fails.
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto w = ParseNumber(text.substr(0, x));
  auto h = ParseNumber(text.substr(x + 1));
  auto fits = [](const std::optional<int64_t>& side) {
    return side && *side >= platform::kMinScreenSide && *side <= platform::kMaxScreenSide;
  };
  // Width and height are written only after both sides pass, so a refused value leaves the
  // defaults in place.
  if (!fits(w) || !fits(h)) return false;
  width = static_cast<int>(*w);
  height = static_cast<int>(*h);
  return true;
}

// A number as written: its sign and its size, so that a range check sees what was meant before any
// conversion could wrap it.
struct WrittenNumber {
  bool negative = false;
  uint64_t magnitude = 0;
};

std::optional<WrittenNumber> ParseWrittenNumber(const std::string& text) {
  std::string_view s = text;
  WrittenNumber number;
  // "-0x10" is read as negative with magnitude 16; only one leading '-' is taken off.
  number.negative = !s.empty() && s.front() == '-';
  if (number.negative) s.remove_prefix(1);
  int base = 10;
  // The length must exceed 2, so a bare "0x" stays decimal and then fails at the 'x'.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number.magnitude, base);
  // Empty text, a magnitude beyond 64 bits, or trailing characters all fail; "12ab" stops at 'a'
  // and is refused.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return number;
}

constexpr uint64_t kInt64Limit = uint64_t{1} << 63;  // the magnitude of the most negative int64

// The message of --post is 32 bits, its first parameter an unsigned and its second a signed 64-bit
// number; a value outside its range is refused rather than cut to another message.
std::optional<std::string> ReadPostNumbers(const std::vector<std::string>& words, PostRequest& post) {
  auto message = ParseWrittenNumber(words[0]);
  // "0x100000000" is refused here rather than wrapping to message 0.
  if (!message || message->negative || message->magnitude > 0xFFFFFFFFu)
    return "--post: MSG must be a number from 0 to 0xFFFFFFFF, not " + words[0];
  auto wParam = ParseWrittenNumber(words[1]);
  if (!wParam || wParam->negative || wParam->magnitude > std::numeric_limits<uintptr_t>::max())
    return "--post: WPARAM must be a number from 0 to 0xFFFFFFFFFFFFFFFF, not " + words[1];
  // Unlike MSG and WPARAM, LPARAM may be negative, so it takes ParseNumber's signed range.
  auto lParam = ParseNumber(words[2]);
  if (!lParam)
    return "--post: LPARAM must be a number from -0x8000000000000000 to 0x7FFFFFFFFFFFFFFF, not " + words[2];
  // The request is filled only after all three numbers pass, so a refusal leaves it untouched.
  post.message = static_cast<uint32_t>(message->magnitude);
  post.wParam = static_cast<uintptr_t>(wParam->magnitude);
  post.lParam = static_cast<intptr_t>(*lParam);
  return std::nullopt;
}

}  // namespace

std::optional<int64_t> ParseNumber(const std::string& text) {
  auto number = ParseWrittenNumber(text);
  // A negative value may reach 2^63 in magnitude, a positive one only 2^63 - 1:
  // "-0x8000000000000000" is accepted and "0x8000000000000000" refused.
  if (!number || number->magnitude > (number->negative ? kInt64Limit : kInt64Limit - 1)) return std::nullopt;
  // Negated in unsigned arithmetic: the most negative value has no positive counterpart.
  return static_cast<int64_t>(number->negative ? 0 - number->magnitude : number->magnitude);
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  auto fail = [](std::string error) { return CommandLineResult{std::nullopt, std::move(error)}; };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Advances the shared index when it returns a value, so the value is not read again as an
    // argument; at the end of the list it returns empty and leaves the index alone.
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    // Registration switches are tested before the unknown-option branch, so "-RegServer" is not
    // refused; a later switch replaces an earlier one.
    if (RegistrationSwitch r = RegistrationOf(a); r != RegistrationSwitch::None) {
      line.registration = r;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else if (a == "--headless") {
      line.headless = true;
    } else if (a == "--device" || a == "--script" || a == "--engine") {
      auto value = next();
      if (!value) return fail(a + " needs a value");
      if (a == "--device") line.deviceFolder = *value;
      if (a == "--script") line.scriptFile = *value;
      if (a == "--engine") line.engine = *value;
    } else if (a == "--output") {
      auto value = next();
      if (!value || (*value != "window" && *value != "fb")) return fail("--output needs window or fb");
      line.output = *value;
    } else if (a == "--screen") {
      auto value = next();
      if (!value || !ParseScreen(*value, line.screenWidth, line.screenHeight))
        return fail("--screen needs WxH, each side a number from " + std::to_string(platform::kMinScreenSide) + " to " +
                    std::to_string(platform::kMaxScreenSide));
      line.screenGiven = true;
    } else if (a == "--dpi") {
      auto value = next();
      auto number = value ? ParseNumber(*value) : std::nullopt;
      if (!number || *number < platform::kMinDotsPerInch || *number > platform::kMaxDotsPerInch)
        return fail("--dpi needs a number from " + std::to_string(platform::kMinDotsPerInch) + " to " +
                    std::to_string(platform::kMaxDotsPerInch));
      line.dotsPerInch = static_cast<int>(*number);
      line.dpiGiven = true;
    } else if (a == "--post") {
      // With --post at i, its five values sit at i+1 to i+5, so i+5 must be a valid index.
      if (i + 5 >= arguments.size()) return fail("--post needs CLASS TITLE MSG WPARAM LPARAM");
      PostRequest post{arguments[i + 1], arguments[i + 2]};
      if (auto wrong = ReadPostNumbers({arguments[i + 3], arguments[i + 4], arguments[i + 5]}, post))
        return fail(*wrong);
      line.post = post;
      // Together with the loop's ++i, this moves past --post and its five values.
      i += 5;
    } else if (!a.empty() && a[0] == '-') {
      return fail("unknown option " + a);
    } else if (!line.musicFolder) {
      line.musicFolder = a;
    } else {
      return fail("more than one music folder given");
    }
  }
  // On success the error stays empty.
  return CommandLineResult{line, {}};
}

std::string UsageText() {
  return "usage: mivo [options] [MUSIC_FOLDER]\n"
         "  --device DIR         run on a simulated handheld kept in DIR (fs/, registry/, device.ini)\n"
         "  --headless           compose frames in memory, open no window\n"
         "  --output window|fb   a desktop window, or the frame buffer /dev/fb0 with the kernel's\n"
         "                       touch screen and keys (default: a window where a display server is\n"
         "                       named, else the frame buffer when it can be written)\n"
         "  --screen WxH         screen size (default 480x800)\n"
         "  --dpi N              screen dots per inch (default 192)\n"
         "  --script FILE        run a scenario against the program (see README)\n"
         "  --engine NAME        player engine: gstreamer or scripted\n"
         "  --post CLASS TITLE MSG WPARAM LPARAM\n"
         "                       post a message to a running program's window (with --device,\n"
         "                       to the program on that device) and exit\n"
         "  -RegServer, -UnregServer\n"
         "                       register or remove the automation object and exit\n"
         "  --help, --version\n";
}

}  // namespace mivo
