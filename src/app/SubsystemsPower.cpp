// The device's power, sensors and system volume in the subsystems: the display panel, the audio
// device's power, the power watch thread, the accelerometer with the shake thread, and the system
// volume kept around a run.
#include "app/AppState.h"
#include "app/Subsystems.h"
#include "app/Timers.h"
#include "common/TimerIds.h"
#include "device/AudioPower.h"
#include "device/BatteryStatus.h"
#include "device/DisplayPower.h"
#include "device/PowerTimeouts.h"
#include "device/PowerTransitions.h"
#include "device/SensorControl.h"
#include "device/ShakeDetection.h"
#include "device/ShakePolling.h"
#include "device/SystemVolumeKeeper.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

// The delay between start-up and the first shake poll.
constexpr uint32_t kShakeStartDelayMs = 50;

}  // namespace

// ---- Power and backlight ----

void Subsystems::QueryDisplayPowerSupport() { mivo::QueryDisplayPowerSupport(app_.power, app_.device.PowerManagement()); }

void Subsystems::EnterUnattendedMode() { app_.device.PowerManagement().SetUnattendedMode(true); }

void Subsystems::LeaveUnattendedMode() { app_.device.PowerManagement().SetUnattendedMode(false); }

void Subsystems::ReadSuspendTimeouts() { mivo::ReadSuspendTimeouts(app_.power, app_.device.Reg()); }

void Subsystems::PowerWatchThread(platform::Event& stop) {
  const PowerTransitionContext context{app_.power,        app_.settings,       app_.device.PowerManagement(),
                                       app_.device.Time(), app_.device.Windows(), app_.process.mainWindow};
  FollowPowerSupply(app_.status, app_.device.Power(), stop,
                    [&context](uint32_t flags) { OnPowerTransition(context, flags); });
}

void Subsystems::SetAudioPower(bool on) {
  app_.playback.audioPowered = on;
  if (on) {
    PowerUpAudio(app_.power, app_.device.PowerManagement());
  } else {
    ReleaseAudio(app_.power, app_.device.PowerManagement());
  }
}

uintptr_t Subsystems::ReleaseAudioPower() { return ReleaseAudio(app_.power, app_.device.PowerManagement()); }

// A dark panel shows nothing: the last frame presented is black and no other follows until the
// panel is lit again. A frame buffer's panel is powered down as well (a desktop window has no panel
// of its own to switch).
void Subsystems::SwitchDisplay(bool on) {
  platform::WindowSystem& windows = app_.device.Windows();
  if (!SwitchDisplayPower(app_.power, app_.device.PowerManagement(), app_.device.Time(), windows,
                          app_.process.mainWindow, on))
    return;
  ScreenOutput* output = app_.presentation.screenOutput.get();
  platform::FrameOutput* screen = output != nullptr ? output->output() : nullptr;
  if (!on) {
    if (output != nullptr && !app_.presentation.display.suspended()) {
      app_.presentation.display.Clear(0);
      output->Present();
      output->SuspendOutput();
    }
    if (screen != nullptr) screen->SwitchPanel(false);
    return;
  }
  if (screen != nullptr) screen->SwitchPanel(true);
  if (output != nullptr && !windows.IsWindowMinimized(app_.process.mainWindow)) output->ResumeOutput();
  RestartDisplayOffTimers(app_);
  RedrawScreen();
}

void Subsystems::ResetIdleTimer() { app_.device.PowerManagement().ResetIdleTimer(); }

// ---- System volume ----

void Subsystems::PreVolume() { mivo::PreVolume(app_.systemVolume, app_.device.Volume()); }

void Subsystems::RecordSystemVolume() { RecordPlayingVolume(app_.systemVolume, app_.device.Volume()); }

void Subsystems::GiveBackSystemVolume() {
  SaveAndGiveBackVolume(app_.systemVolume, app_.device.Volume(), app_.device.Reg());
}

void Subsystems::ApplySavedSystemVolume() { ApplyLastSystemVolume(app_.device.Volume(), app_.device.Reg()); }

// ---- Sensors ----

void Subsystems::StartSensors() {
  SensorState& sensors = app_.sensors;
  platform::SensorService& service = app_.device.Sensors();
  bool serviceStarted = false;
  uint32_t orientation = 0;
  if (app_.settings.IgnoreScreenRotation == 0)
    serviceStarted = StartSensorService(sensors, service, app_.device.Reg(), app_.device.Windows(),
                                        app_.process.mainWindow, orientation);
  bool libraryLoaded = false;
  if (app_.settings.ShakeAction != 0 && LoadSensorLibrary(sensors, service)) {
    libraryLoaded = true;
    const ShakeSensors first{service, sensors.tiltSensor, sensors.lightSensor, app_.device.Time(),
                             [](uint32_t) { return true; }};
    TakeFirstSample(sensors.shake, first);
    StartShakeThread();
  }
  LogLine(u"Init GSensor %d(%d) %d", serviceStarted ? 1 : 0, orientation, libraryLoaded ? 1 : 0);
}

void Subsystems::StartShakeThread() {
  SensorState& sensors = app_.sensors;
  StopEventThread& poll = app_.workers.shakePoll;
  sensors.shakeStart = std::make_unique<platform::Event>(platform::EventReset::Auto, false);
  poll.stop = std::make_unique<platform::Event>(platform::EventReset::Auto, false);
  poll.stopFlag.store(false);
  const ShakePollContext context{sensors,           app_.power,           app_.settings,          app_.device.Sensors(),
                                 app_.device.Time(), app_.device.Windows(), app_.process.mainWindow};
  platform::Event& start = *sensors.shakeStart;
  platform::Event& stop = *poll.stop;
  const std::atomic<bool>& stopFlag = poll.stopFlag;
  poll.thread = platform::Thread::Start([context, &start, &stop, &stopFlag] {
    ShakePollThread(context, start, stop, stopFlag);
  }, platform::ThreadPriority::Default);
  app_.device.Windows().SetTimer(app_.process.mainWindow, kTimerStartShakePolling, kShakeStartDelayMs);
}

// The shake thread has ended (when it ran) before this.
void Subsystems::StopSensors(bool shakeThreadRan) {
  platform::SensorService& service = app_.device.Sensors();
  if (shakeThreadRan) CloseSensors(app_.sensors, service);
  const bool stopped = StopSensorService(app_.sensors, service);
  if (shakeThreadRan) LogLine(u"Close GSensor %d %d", stopped ? 1 : 0, 1);
  app_.sensors.shakeStart.reset();
}

void Subsystems::ApplyOrientation() {
  const std::optional<uint8_t> rotation = mivo::ApplyOrientation(app_.sensors, app_.device.Reg(), app_.screen.screen,
                                                                 app_.settings.NoAlbumFlow != 0);
  if (rotation) MoveLayoutRotation(*rotation);
}

void Subsystems::SwitchSongShuffleOn() {
  if (app_.settings.PlayShuffle == 0) queue_.ResetPlayIdentity();
  SetShuffleMode(kShuffleSongs);
}

// Set rather than pulsed: a thread that is not waiting yet still starts.
void Subsystems::StartShakePolling() {
  if (app_.sensors.shakeStart) app_.sensors.shakeStart->Set();
}

}  // namespace mivo
