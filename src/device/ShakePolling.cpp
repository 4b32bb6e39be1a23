/*
 * Runs the shake thread: it sleeps on the start and stop events, and each start begins a polling
 * loop that reports shakes to the main window until the stop flag ends the loop or the stop event
 * ends the thread.
 */
#include "device/ShakePolling.h"

#include "device/ShakeDetection.h"
#include "platform/DebugLog.h"
#include "playback/TransportCommands.h"

namespace mivo {

namespace {

// Polls until the stop flag is set; false when the stop event came meanwhile (the thread ends).
bool Poll(const ShakePollContext& context, platform::Event& stop, const std::atomic<bool>& stopFlag) {
  bool stopped = false;
  auto wait = [&stop, &stopped](uint32_t ms) {
    // Once a wait reports the stop event, every later wait returns at once.
    stopped = stopped || stop.Wait(ms);
    return !stopped;
  };
  SensorState& sensors = context.sensors;
  const ShakeSensors reader{context.service, sensors.tiltSensor, sensors.lightSensor, context.clock, wait};
  while (!stopFlag.load() && !stopped) {
    // A shake whose light readings were cut off by the stop is not acted on.
    if (DetectShake(sensors.shake, context.power, context.settings.ShakeThreshold, reader) && !stopped) {
      sensors.shakes.fetch_add(1);
      context.service.Acknowledge();
      if (const uint32_t command = ShakeCommand(context.settings.ShakeAction))
        context.windows.PostMessage(context.mainWindow, platform::WM_COMMAND, command, 0);
    }
    sensors.polls.fetch_add(1);
    wait(kShakePollMs);
  }
  return !stopped;
}

}  // namespace

uint32_t ShakeCommand(uint8_t shakeAction) {
  switch (shakeAction) {
    case 1:
      return kCommandNext;
    case 2:
      return kCommandRandom;
    case 3:
      return kCommandShuffleNext;
    default:
      return 0;
  }
}

void ShakePollThread(const ShakePollContext& context, platform::Event& start, platform::Event& stop,
                     const std::atomic<bool>& stopFlag) {
  DebugLine(u"Start GShake Polling 1");
  for (;;) {
    const int which = platform::WaitForEither(start, stop, platform::kInfinite);
    if (which == 0) {
      DebugLine(u"Start GShake Polling 2");
      // The stop flag ended the loop: the thread goes back to waiting for the next start.
      if (Poll(context, stop, stopFlag)) continue;
    }
    // Anything but the start event ends the thread.
    DebugLine(which == platform::kWaitTimeout ? u"Start GShake Polling 4" : u"Start GShake Polling 3");
    break;
  }
  DebugLine(u"Start GShake Polling 5");
  DebugLine(u"Start GShake Polling 6");
}

}  // namespace mivo
