// The shake thread (`ShakePollThread`): it waits for its start event (timer 1047 sets it shortly
// after start-up), then polls the tilt sensor every 100 ms until the stop flag is set; a shake is
// acknowledged by the sensor service and acted on by a command posted to the main window. It
// writes only its own detection state: the song changes happen on the main thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/Settings.h"
#include "device/PowerState.h"
#include "device/SensorState.h"
#include "platform/Clock.h"
#include "platform/SensorService.h"
#include "platform/WindowSystem.h"

namespace mivo {

inline constexpr uint32_t kShakePollMs = 100;

struct ShakePollContext {
  SensorState& sensors;
  const PowerState& power;
  const Settings& settings;  // ShakeAction and ShakeThreshold, fixed once the thread runs
  platform::SensorService& service;
  const platform::Clock& clock;
  platform::WindowSystem& windows;
  platform::WindowHandle mainWindow;
};

// The command a shake posts for `ShakeAction` (1 next song, 2 a random one, 3 song shuffle on and
// the next song, which the main thread does: it owns the shuffle state); 0 for none.
uint32_t ShakeCommand(uint8_t shakeAction);

// The thread's body; logs "Start GShake Polling 1" to "6". Sleeps are real time, so that a program
// on a manual clock polls without moving its clock.
void ShakePollThread(const ShakePollContext& context, platform::Event& start, platform::Event& stop,
                     const std::atomic<bool>& stopFlag);

}  // namespace mivo
