// Bluetooth remote control: the start-up decision and what it brings up. With a headset (or
// Bluetooth audio device) connected and Bluetooth on (or HPconnectRunWMP set), the Microsoft stack
// (its key SOFTWARE\Microsoft\Bluetooth under HKEY_LOCAL_MACHINE opens) gets the plug-ins loaded and,
// on the maker's devices without "\windows\bthci.dll", the AVRCP plug-in window hooked; the other
// stack gets the Broadcom dummy window. A desktop counts as a device whose audio device is always
// connected and whose remote path (the media keys, MPRIS) is always open.
#pragma once

#include <cstdint>

#include "common/Settings.h"
#include "platform/Device.h"
#include "playback/BroadcomWindow.h"
#include "playback/NowPlayingWatch.h"
#include "playback/PlaybackState.h"
#include "playback/PluginHost.h"
#include "playback/RemoteControlHost.h"
#include "playback/RemoteWindows.h"

namespace mivo {

inline constexpr std::u16string_view kMicrosoftBluetoothKey = u"SOFTWARE\\Microsoft\\Bluetooth";
inline constexpr std::u16string_view kOtherStackMarkerFile = u"\\windows\\bthci.dll";
// When the full hooking sequence runs after start-up: the stack's windows are up by then.
inline constexpr uint32_t kHookRemoteWindowsDelayMs = 5000;

// The remote-control group of the program state: loaded plug-ins with the dummy core, the replaced
// window procedures and the Broadcom dummy window. Members go in reverse: the watch before the core
// it feeds, the plug-ins before the windows their threads may post to.
struct RemoteControlState {
  BroadcomWindow broadcom;
  RemoteWindows windows;
  PluginHost plugins;
  NowPlayingWatch watch;
};

// What the remote control works with; everything outlives the group's content.
struct RemoteControlSetup {
  platform::Device& device;
  const Settings& settings;
  const PlaybackState& playback;
  RemoteControlHost& host;
  platform::WindowHandle mainWindow;
  bool makerDevice;  // the maker's accelerometer service is present
};

// The start-up decision, with the status icons' Bluetooth (slot 1) and headset (slot 3) codes.
void StartRemoteControl(RemoteControlState& remote, const RemoteControlSetup& setup, uint8_t bluetoothIcon,
                        uint8_t headsetIcon);
// Timer 1046: the full hooking sequence.
void HookRemoteWindows(RemoteControlState& remote, const RemoteControlSetup& setup);
// Shutdown on the maker's devices: the replaced procedures go back.
void RestoreRemoteWindows(RemoteControlState& remote);
// Shutdown: the plug-ins are released and the dummy core goes.
void ReleaseRemotePlugins(RemoteControlState& remote);

}  // namespace mivo
