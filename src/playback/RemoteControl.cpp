/*
 * Decides at start-up which Bluetooth remote path to bring up and wraps the shutdown steps.
 * StartRemoteControl needs audio connected and a remote path open; then it loads plug-ins when the
 * stack's key exists, or creates the dummy window otherwise. On the maker's devices the AVRCP
 * window is hooked at once and a timer later runs HookRemoteWindows for the full sequence.
 */
#include "playback/RemoteControl.h"

#include "common/TimerIds.h"
#include "platform/DebugLog.h"

namespace mivo {

namespace {

RemoteWindowSetup WindowSetup(const RemoteControlSetup& setup) {
  return RemoteWindowSetup{setup.device.Windows(), setup.mainWindow, setup.settings, setup.host};
}

void StartMicrosoftStack(RemoteControlState& remote, const RemoteControlSetup& setup) {
  platform::Device& device = setup.device;
  if (remote.plugins.Load(device, setup.mainWindow) > 0)
    remote.watch.Start(device, setup.playback, setup.settings, *remote.plugins.Core());
  if (setup.makerDevice && !device.Files().Exists(kOtherStackMarkerFile)) {
    remote.windows.HookAvrcpWindow(WindowSetup(setup));
    // The timer fires HookRemoteWindows once the stack's windows exist.
    device.Windows().SetTimer(setup.mainWindow, kTimerHookRemoteWindows, kHookRemoteWindowsDelayMs);
  }
}

}  // namespace

void StartRemoteControl(RemoteControlState& remote, const RemoteControlSetup& setup, uint8_t bluetoothIcon,
                        uint8_t headsetIcon) {
  DebugLine(u"BT=%d BTHd=%d", bluetoothIcon, headsetIcon);
  const bool desktop = setup.device.Properties().desktop;
  const bool audioConnected = headsetIcon != 0 || desktop;
  // Example: bluetoothIcon 0, headsetIcon 2, HPconnectRunWMP 1 on a non-desktop gives both flags
  // true, so start-up goes on.
  const bool remotePathOpen = bluetoothIcon != 0 || setup.settings.HPconnectRunWMP != 0 || desktop;
  if (!audioConnected || !remotePathOpen) return;
  if (setup.device.Reg().OpenKey(platform::RegistryRoot::LocalMachine, kMicrosoftBluetoothKey)) {
    StartMicrosoftStack(remote, setup);
  } else {
    remote.broadcom.Create(setup.device.Windows(), setup.device.Time());
  }
}

void HookRemoteWindows(RemoteControlState& remote, const RemoteControlSetup& setup) {
  remote.windows.HookAll(WindowSetup(setup));
}

void RestoreRemoteWindows(RemoteControlState& remote) { remote.windows.Restore(); }

void ReleaseRemotePlugins(RemoteControlState& remote) {
  // The watch stops first because it feeds the core that Release destroys.
  remote.watch.Stop();
  remote.plugins.Release();
}

}  // namespace mivo
