// Turns SIGINT, SIGTERM and SIGHUP into a call on a thread of our own, so that the program can post
// itself a close message and shut down in its usual order instead of dying mid-write.
#pragma once

#include <functional>
#include <thread>

namespace mivo::platform {

class TerminationSignals {
 public:
  // Blocks the three signals in the calling thread (and so in every thread started after it) and
  // calls `onSignal` with the signal number each time one arrives.
  explicit TerminationSignals(std::function<void(int signal)> onSignal);
  // Stops watching and unblocks the signals.
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  void Watch();

  std::function<void(int)> onSignal_;
  int signalFd_ = -1;
  int stopFd_ = -1;
  std::thread watcher_;
};

}  // namespace mivo::platform
