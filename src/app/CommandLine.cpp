#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace mivo {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "RegServer" and "UnregServer" come after '-' or '/', in any letter case, as on the handheld.
RegistrationSwitch RegistrationOf(const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return RegistrationSwitch::None;
  std::string word = Lower(argument.substr(argument[1] == '-' ? 2 : 1));
  if (word == "regserver") return RegistrationSwitch::Register;
  if (word == "unregserver") return RegistrationSwitch::Unregister;
  return RegistrationSwitch::None;
}

bool ParseScreen(const std::string& text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto w = ParseNumber(text.substr(0, x));
  auto h = ParseNumber(text.substr(x + 1));
  if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return false;
  width = static_cast<int>(*w);
  height = static_cast<int>(*h);
  return true;
}

}  // namespace

std::optional<int64_t> ParseNumber(const std::string& text) {
  std::string_view s = text;
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  uint64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  int64_t signedValue = static_cast<int64_t>(value);
  return negative ? -signedValue : signedValue;
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  auto fail = [](std::string error) { return CommandLineResult{std::nullopt, std::move(error)}; };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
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
    } else if (a == "--screen") {
      auto value = next();
      if (!value || !ParseScreen(*value, line.screenWidth, line.screenHeight)) return fail("--screen needs WxH");
      line.screenGiven = true;
    } else if (a == "--dpi") {
      auto value = next();
      auto number = value ? ParseNumber(*value) : std::nullopt;
      if (!number || *number < 24 || *number > 1200) return fail("--dpi needs a number");
      line.dotsPerInch = static_cast<int>(*number);
      line.dpiGiven = true;
    } else if (a == "--post") {
      if (i + 5 >= arguments.size()) return fail("--post needs CLASS TITLE MSG WPARAM LPARAM");
      PostRequest post{arguments[i + 1], arguments[i + 2]};
      auto message = ParseNumber(arguments[i + 3]);
      auto wParam = ParseNumber(arguments[i + 4]);
      auto lParam = ParseNumber(arguments[i + 5]);
      if (!message || !wParam || !lParam) return fail("--post needs numbers for MSG WPARAM LPARAM");
      post.message = static_cast<uint32_t>(*message);
      post.wParam = static_cast<uintptr_t>(*wParam);
      post.lParam = static_cast<intptr_t>(*lParam);
      line.post = post;
      i += 5;
    } else if (!a.empty() && a[0] == '-') {
      return fail("unknown option " + a);
    } else if (!line.musicFolder) {
      line.musicFolder = a;
    } else {
      return fail("more than one music folder given");
    }
  }
  return CommandLineResult{line, {}};
}

std::string UsageText() {
  return "usage: mivo [options] [MUSIC_FOLDER]\n"
         "  --device DIR         run on a simulated handheld kept in DIR (fs/, registry/, device.ini)\n"
         "  --headless           compose frames in memory, open no window\n"
         "  --screen WxH         screen size (default 480x800)\n"
         "  --dpi N              screen dots per inch (default 192)\n"
         "  --script FILE        run a scenario against the program (see README)\n"
         "  --engine NAME        player engine: gstreamer or scripted\n"
         "  --post CLASS TITLE MSG WPARAM LPARAM\n"
         "                       post a message to a running program's window and exit\n"
         "  -RegServer, -UnregServer\n"
         "                       register or remove the automation object and exit\n"
         "  --help, --version\n";
}

}  // namespace mivo
