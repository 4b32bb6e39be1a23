// The program's command line: the options of the Linux build and the handheld's two registration
// switches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mivo {

enum class RegistrationSwitch { None, Register, Unregister };

struct PostRequest {
  std::string className;
  std::string title;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::string> deviceFolder;
  std::optional<std::string> musicFolder;
  std::optional<std::string> scriptFile;
  std::string engine;  // empty: the device's default
  std::string output;  // "window", "fb"; empty: chosen by what the machine has
  int screenWidth = 480;
  int screenHeight = 800;
  int dotsPerInch = 192;
  bool screenGiven = false;
  bool dpiGiven = false;
  std::optional<PostRequest> post;
  RegistrationSwitch registration = RegistrationSwitch::None;
};

struct CommandLineResult {
  std::optional<CommandLine> line;  // empty when the arguments are wrong
  std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);

// Numbers in decimal or with a 0x prefix, as in scenarios.
std::optional<int64_t> ParseNumber(const std::string& text);

std::string UsageText();

}  // namespace mivo
