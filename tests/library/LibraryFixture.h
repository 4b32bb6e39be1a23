// A small device file system in a temporary folder for library tests, and a capture of the
// process's debug log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DebugLog.h"
#include "library/LibraryState.h"
#include "platform/Clock.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Text.h"
#include "RecordingLibraryHost.h"
#include "support/TempDir.h"

namespace mivo::test {

class LibraryFixture : public ::testing::Test {
 protected:
  LibraryFixture() { std::filesystem::create_directories(temp.path() / "fs"); }

  // Creates an empty file at a device-style path written with slashes ("Music/A/01.mp3").
  void AddFile(std::string_view path) { WriteFile(temp.path() / "fs" / path, ""); }
  void AddFolder(std::string_view path) { std::filesystem::create_directories(temp.path() / "fs" / path); }
  bool HostExists(std::string_view path) const { return std::filesystem::exists(temp.path() / "fs" / path); }

  TempDir temp;
  platform::Diagnostics diagnostics;
  platform::DeviceFileSystem files{temp.path() / "fs", diagnostics};
  LibraryState library;
  RecordingLibraryHost host;
};

// Opens the process's debug log in a temporary file for as long as it lives, with the DebugOn
// setting as given.
class LogCapture {
 public:
  explicit LogCapture(const std::filesystem::path& file, bool debugOn = true) : file_(file) {
    ProcessLog().Open(file_, clock_, [] { return uint64_t{0}; });
    ProcessLog().SetDebugOn(debugOn);
  }
  ~LogCapture() { ProcessLog().Close(); }

  // The messages written so far, without time and memory columns.
  std::vector<std::u16string> Messages() const {
    const std::string bytes = ReadFile(file_);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    }
    std::vector<std::u16string> messages;
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find(u"\r\n", start);
      const std::u16string line = text.substr(start, end - start);
      const size_t message = line.find(u" \t", line.find(u" \t") + 2);
      messages.push_back(line.substr(message + 2));
      start = end == std::u16string::npos ? text.size() : end + 2;
    }
    return messages;
  }

 private:
  std::filesystem::path file_;
  platform::ManualClock clock_;
};

inline std::vector<std::string> Utf8(const std::vector<std::u16string>& texts) {
  std::vector<std::string> out;
  for (const std::u16string& text : texts) out.push_back(platform::text::ToUtf8(text));
  return out;
}

}  // namespace mivo::test
