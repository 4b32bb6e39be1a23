// The last line of defence after a termination signal. The signal asks the program to close in its
// usual order (a message to its window); a main loop that no longer turns never gets to it. Once armed,
// the watchdog waits for the limit and, if the program has not finished by then, saves what must not
// be lost and ends the process itself, non-zero, with a line on standard error.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace mivo::platform {

class CloseWatchdog {
 public:
  // `save` runs on the watchdog's own thread when the limit has passed; it returns whether it saved.
  // The process then exits with 128 + the signal number, as a shell reports a death by that signal.
  CloseWatchdog(std::chrono::milliseconds limit, std::function<bool()> save);
  // The program finished in time: disarms.
  ~CloseWatchdog();
  CloseWatchdog(const CloseWatchdog&) = delete;
  CloseWatchdog& operator=(const CloseWatchdog&) = delete;

  // Any thread. The first call starts the countdown; later ones change nothing.
  void Arm(int signal);

 private:
  void WaitThenEnd(int signal);

  const std::chrono::milliseconds limit_;
  std::function<bool()> save_;
  std::mutex mutex_;
  std::condition_variable disarmed_;
  bool finished_ = false;
  std::optional<std::thread> thread_;
};

}  // namespace mivo::platform
