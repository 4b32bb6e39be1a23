// Where the platform layer reports things it skipped or could not do (a malformed registry line, a
// file name it cannot represent). The program routes these into its debug log; by default they go to
// standard error.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace mivo::platform {

class Diagnostics {
 public:
  using Sink = std::function<void(std::string_view line)>;

  Diagnostics() = default;
  explicit Diagnostics(Sink sink) : sink_(std::move(sink)) {}

  void SetSink(Sink sink);
  // Thread-safe; the line is UTF-8 without a line break.
  void Report(std::string_view line) const;

 private:
  mutable std::mutex mutex_;
  Sink sink_;
};

}  // namespace mivo::platform
