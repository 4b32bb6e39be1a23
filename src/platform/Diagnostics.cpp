/*
 * Report and Notice take the same mutex as the two setters while they write, so sink calls from
 * different threads run one at a time and a sink cannot be swapped during a call.
 */
#include "platform/Diagnostics.h"

#include <cstdio>

namespace mivo::platform {

void Diagnostics::SetSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

void Diagnostics::SetNoticeSink(Sink sink) {
  std::lock_guard lock(mutex_);
  noticeSink_ = std::move(sink);
}

void Diagnostics::Notice(std::string_view line) const {
  std::lock_guard lock(mutex_);
  std::fprintf(stderr, "mivo: %.*s\n", static_cast<int>(line.size()), line.data());
  if (noticeSink_) {
    noticeSink_(line);
  } else if (sink_) {
    sink_(line);
  }
}

// Unlike Notice, a set sink takes the line instead of standard error.
void Diagnostics::Report(std::string_view line) const {
  std::lock_guard lock(mutex_);
  if (sink_) {
    sink_(line);
    return;
  }
  std::fprintf(stderr, "mivo: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace mivo::platform
