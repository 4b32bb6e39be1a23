// The remote controls connected: the start-up decision, the windows of the Bluetooth stacks, the
// plug-ins, and what the remote controls ask of the rest of the program.
#include "app/AppState.h"
#include "app/PlayerWindow.h"
#include "app/Subsystems.h"
#include "device/DisplaySwitching.h"
#include "device/PlayerVolume.h"
#include "playback/RemoteControl.h"

namespace mivo {

namespace {

// Built fresh for each remote-control call from the current program state, with this Subsystems
// object as the host that the remote controls call back into.
RemoteControlSetup SetupOf(AppState& app, RemoteControlHost& host) {
  return RemoteControlSetup{app.device, app.settings, app.playback, host, app.process.mainWindow,
                            app.process.sensorServicePresent};
}

}  // namespace

// Along with the setup, the status bar's Bluetooth and headset icon entries are handed to the
// remote-control start.
void Subsystems::StartRemoteControl() {
  const StatusState& status = app_.status;
  mivo::StartRemoteControl(app_.remote, SetupOf(app_, *this), status.StatusIcons[kBluetoothSlot],
                           status.StatusIcons[kHeadsetSlot]);
}

void Subsystems::HookRemoteWindows() { mivo::HookRemoteWindows(app_.remote, SetupOf(app_, *this)); }

void Subsystems::RestoreRemoteWindows() { mivo::RestoreRemoteWindows(app_.remote); }

void Subsystems::ReleaseRemotePlugins() { mivo::ReleaseRemotePlugins(app_.remote); }

// Volume changes from a remote go through the settings with this object as host; WriteMusicVolume
// stores the value separately.
void Subsystems::SetMusicVolumeTo(int volume) { SetMusicVolume(app_.settings, *this, volume); }

void Subsystems::StepMusicVolumeBy(int step) { StepMusicVolume(app_.settings, *this, step); }

void Subsystems::WriteMusicVolume() { SaveMusicVolume(app_.settings, app_.device.Reg()); }

// The wake check reads the power state and the clock and calls back into this object.
void Subsystems::RemoteWakeCheck() { WakeCheck(app_.power, app_.device.Time(), *this); }

void Subsystems::HideStockPlayer() { mivo::HideStockPlayer(app_); }

void Subsystems::BringPlayerToFront() {
  platform::WindowSystem& windows = app_.device.Windows();
  windows.ShowWindow(app_.process.mainWindow, platform::ShowCommand::Show);
  windows.SetForegroundWindow(app_.process.mainWindow);
}

}  // namespace mivo
