// The audio sink the real player plays into, chosen once when the player is made: the sink that
// `autoaudiosink` would pick when a sound server or device answers, otherwise a fake sink that still
// runs on the clock, so that songs last as long as they would sound. Choosing once keeps
// `autoaudiosink` from probing (and warning) on every file.
#pragma once

#include <gst/gst.h>

#include <string>

#include "platform/GstHandles.h"

namespace mivo::platform {

enum class AudioOutput {
  Automatic,  // a real sink when one works, else the clocked fake sink
  Silent,     // always the clocked fake sink (tests, machines without sound)
};

struct ChosenSink {
  GstObjectPtr<GstElement> element;  // null when not even a fake sink could be made
  std::string factoryName;           // "pulsesink", "alsasink", "fakesink"...
};

// Needs an initialised GStreamer.
ChosenSink ChooseAudioSink(AudioOutput output);

}  // namespace mivo::platform
