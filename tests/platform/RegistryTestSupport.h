// Helpers shared by the registry's tests.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/Message.h"

namespace mivo::test {

// A Diagnostics that keeps what it is told.
class ReportCollector {
 public:
  // The lambda captures this, so each line told to diagnostics_ lands in this object's lines_.
  // Because lines_ is declared first, it exists before diagnostics_ is built.
  ReportCollector() : diagnostics_([this](std::string_view line) { lines_.emplace_back(line); }) {}
  // Copying is deleted because a copy's diagnostics would still write into the original's lines_.
  ReportCollector(const ReportCollector&) = delete;
  ReportCollector& operator=(const ReportCollector&) = delete;

  const platform::Diagnostics& diagnostics() const { return diagnostics_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  platform::Diagnostics diagnostics_;
};

class RecordingPoster : public platform::MessagePoster {
 public:
  // Stores every post under the lock, so posts from several threads do not interleave, and always
  // reports success.
  bool PostMessage(platform::WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) override {
    std::lock_guard lock(mutex_);
    messages_.push_back({window, id, wParam, lParam});
    return true;
  }

  // Hands back everything posted so far and leaves the list empty, so each message is taken once.
  std::vector<platform::Message> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<platform::Message> messages_;
};

}  // namespace mivo::test
