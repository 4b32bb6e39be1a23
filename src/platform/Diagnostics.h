// Where the platform layer reports things it skipped or could not do (a malformed registry line, a
// file name it cannot represent). The program routes these into its debug log; by default they go to
// standard error. Notices are the few that the user must hear of (settings set aside, a window that
// other programs cannot reach): they always go to standard error, and to the notice sink as well (to the
// other sink when there is no notice sink).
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
  void SetNoticeSink(Sink sink);
  // Thread-safe; the line is UTF-8 without a line break.
  void Report(std::string_view line) const;
  void Notice(std::string_view line) const;

 private:
  mutable std::mutex mutex_;
  Sink sink_;
  Sink noticeSink_;
};

}  // namespace mivo::platform
