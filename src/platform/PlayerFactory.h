// Which player control a device plays with, and making it: the scripted player on a simulated
// device (unless a scenario asks for GStreamer), GStreamer on this machine.
#pragma once

#include <memory>
#include <string>

#include "platform/Device.h"
#include "platform/PlayerControl.h"

namespace mivo::platform {

enum class PlayerKind { Scripted, GStreamer };

PlayerKind DefaultPlayerKind(const Device& device);

// Empty with `error` set when the player cannot be made. On a simulated device GStreamer plays into
// its silent, clocked sink, so scenarios sound nowhere and last as long as the songs.
std::unique_ptr<PlayerControl> MakePlayerControl(Device& device, PlayerKind kind, DurationSource durations,
                                                 std::string& error);

}  // namespace mivo::platform
