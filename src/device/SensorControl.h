// The accelerometer service and its library around the shake thread: started at start-up (the
// orientation notices unless `IgnoreScreenRotation` is set, the library and a first sample when
// shaking is on), stopped at shutdown, and the orientation applied by timer 1045.
#pragma once

#include <cstdint>
#include <optional>

#include "common/ScreenState.h"
#include "device/SensorState.h"
#include "platform/Registry.h"
#include "platform/SensorService.h"
#include "platform/WindowSystem.h"

namespace mivo {

// The layout rotations the album flow opens with: orientation 0 turns it one way, 1 the other.
inline constexpr uint8_t kLayoutRotation90 = 1;
inline constexpr uint8_t kLayoutRotation270 = 4;

// `StartSensorService`: when the service runs, its orientation value is followed (the registry
// posts 0x803C to the window at each change) and read into `orientation`, which becomes the
// remembered orientation when it is a position (below 4). False when it does not run.
bool StartSensorService(SensorState& sensors, platform::SensorService& service, platform::Registry& registry,
                        platform::MessagePoster& poster, platform::WindowHandle window, uint32_t& orientation);
// `StopSensorService`: the notices end; true when the service ran.
bool StopSensorService(SensorState& sensors, platform::SensorService& service);

// `LoadSensorLibrary`: the library with both sensors open; false (and nothing kept) otherwise.
bool LoadSensorLibrary(SensorState& sensors, platform::SensorService& service);
// `CloseSensors`.
void CloseSensors(SensorState& sensors, platform::SensorService& service);

// The orientation value now (`EventChanged`); nullopt when it cannot be read.
std::optional<uint32_t> ReadOrientation(platform::Registry& registry);

// `ApplyOrientation`: when the orientation value still is the pending one, the layout rotation to
// move to (1 or 4 opens the album flow from Now Playing, 0 closes it), and the new orientation is
// remembered. Nothing while the value moved on, and no album flow while `NoAlbumFlow` is set.
std::optional<uint8_t> ApplyOrientation(SensorState& sensors, platform::Registry& registry, ScreenState screen,
                                        bool noAlbumFlow);

}  // namespace mivo
