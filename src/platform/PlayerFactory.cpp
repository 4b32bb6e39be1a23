/*
 * Picks the scripted control for a simulated device and GStreamer otherwise. It then builds the
 * chosen control from the device's time, files and, for GStreamer, diagnostics, handing on the
 * duration source.
 */
#include "platform/PlayerFactory.h"

#include "platform/GstPlayerControl.h"
#include "platform/ScriptedPlayerControl.h"

namespace mivo::platform {

PlayerKind DefaultPlayerKind(const Device& device) {
  return device.IsSimulated() ? PlayerKind::Scripted : PlayerKind::GStreamer;
}

std::unique_ptr<PlayerControl> MakePlayerControl(Device& device, PlayerKind kind, DurationSource durations,
                                                 std::string& error) {
  if (kind == PlayerKind::Scripted) {
    return std::make_unique<ScriptedPlayerControl>(device.Time(), device.Files(), std::move(durations));
  }
  // A simulated device that is asked for GStreamer plays into the silent output, so scenarios make
  // no sound. A real device lets the output be chosen automatically.
  AudioOutput output = device.IsSimulated() ? AudioOutput::Silent : AudioOutput::Automatic;
  return GstPlayerControl::Create(device.Files(), device.Diag(), std::move(durations), output, error);
}

}  // namespace mivo::platform
