// The process's debug log captured for one test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Text.h"
#include "support/TempDir.h"

namespace mivo::test {

// The process log, opened in a temporary folder for one test and read back as UTF-8 lines.
class LogCapture {
 public:
  explicit LogCapture(const platform::Clock& clock) : file_(dir_ / "mivo.log") {
    ProcessLog().Open(file_, clock, [] { return uint64_t{1234}; });
  }
  ~LogCapture() { ProcessLog().Close(); }

  std::string Bytes() const { return ReadFile(file_); }
  // The messages of the lines written so far, without time and memory.
  std::vector<std::string> Messages() const {
    std::string bytes = Bytes();
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    std::vector<std::string> messages;
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
      std::u16string line = text.substr(start, end - start);
      size_t tab = line.find(u" \t", line.find(u" \t") + 2);
      messages.push_back(platform::text::ToUtf8(line.substr(tab + 2)));
    }
    return messages;
  }

 private:
  TempDir dir_;
  std::filesystem::path file_;
};

}  // namespace mivo::test
