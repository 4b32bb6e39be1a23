// The audio sink the real player plays into, chosen once when the player is made. The sound servers
// and devices are tried one by one in a fixed order (PipeWire, PulseAudio, ALSA) by opening each
// sink; the first that opens is taken, and where none does, a fake sink that still runs on the clock,
// so that songs last as long as they would sound. `autoaudiosink` is never used: it would probe
// every sink GStreamer has (OpenAL among them, which complains on standard error) on every file.
//
// The sound servers' sinks tell the server who is playing: the stream carries the role "music", the
// application's name and its icon, so that the desktop's mixer shows it and its policies apply.
#pragma once

#include <gst/gst.h>

#include <string>
#include <utility>

#include "platform/GstHandles.h"

namespace mivo::platform {

// Where the player's sound goes.
struct AudioOutput {
  // The first sound server or device that answers, else the clocked fake sink.
  static AudioOutput Automatic() { return {}; }
  // Always the clocked fake sink (tests, simulated devices).
  static AudioOutput Silent() { return {true, {}}; }
  // A sink of the caller's own, written as gst-launch-1.0 writes one ("alsasink device=hw:1").
  static AudioOutput Described(std::string description) { return {false, std::move(description)}; }

  bool silent = false;
  std::string description;
};

struct ChosenSink {
  GstObjectPtr<GstElement> element;  // null when not even a fake sink could be made
  std::string factoryName;           // "pipewiresink", "pulsesink", "alsasink", "fakesink"...
};

// Needs an initialised GStreamer. A description that does not make an element gives a null one.
ChosenSink ChooseAudioSink(const AudioOutput& output);

}  // namespace mivo::platform
