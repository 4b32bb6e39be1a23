// One claim on an SDL subsystem. SDL counts claims, so the window and the event source can each hold
// their own and SDL shuts the subsystem down when the last one goes.
#pragma once

#include <cstdint>
#include <string>

namespace mivo::platform {

class SdlSubsystem {
 public:
  enum class Kind : uint8_t { kEvents, kVideo };

  // Sets the process-wide hints first: SDL leaves SIGINT and SIGTERM to the program, and draws with
  // its software renderer without GL, so that the album flow's own EGL context can be current on
  // the main thread.
  explicit SdlSubsystem(Kind kind);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  bool ok() const { return ok_; }
  // SDL's text for the failure.
  const std::string& error() const { return error_; }

 private:
  uint32_t flags_ = 0;
  bool ok_ = false;
  std::string error_;
};

}  // namespace mivo::platform
