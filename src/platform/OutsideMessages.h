// Which messages a published window takes from other processes. Any process of the user can write
// to a window's endpoint, so a window that must not be driven from outside (a second WM_CREATE, a
// forged timer) says which messages outside components really send; the window system drops the
// rest where the datagrams become messages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mivo::platform {

// Message numbers first to last, both included.
struct MessageRange {
  uint32_t first = 0;
  uint32_t last = 0;
};

class OutsideMessages {
 public:
  // Every message: for windows that only tools and tests talk to.
  static OutsideMessages All();
  // Only the messages in these ranges.
  explicit OutsideMessages(std::initializer_list<MessageRange> accepted) : accepted_(accepted) {}

  bool Accepts(uint32_t message) const;

 private:
  OutsideMessages() = default;

  bool all_ = false;
  std::vector<MessageRange> accepted_;
};

}  // namespace mivo::platform
