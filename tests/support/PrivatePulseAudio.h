// A PulseAudio server of the test's own: one null sink, reached through a socket in a temporary
// folder, so that a test hears nothing and sees nothing of the desktop's sound. Ends with the object.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace mivo::test {

class PrivatePulseAudio {
 public:
  // Starts the server and waits until it answers; Running() tells whether it did (it does not when
  // the pulseaudio program is not installed).
  PrivatePulseAudio();
  ~PrivatePulseAudio();
  PrivatePulseAudio(const PrivatePulseAudio&) = delete;
  PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;

  bool Running() const { return running_; }
  // Ends the server, as a sound server that crashes or is shut down goes away.
  void Stop();
  // The value of PULSE_SERVER that reaches it.
  std::string Server() const;
  // The environment a client of this server needs, as StartChild takes it: PULSE_SERVER, and no
  // PipeWire, so that the server is the only sound output that answers.
  std::vector<std::string> ClientEnvironment() const;
  // What `pactl ARGUMENTS` prints against the server.
  std::string Pactl(const std::vector<std::string>& arguments) const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace mivo::test
