// Notices from other programs about the phone's state (signal, operator, ringer, Bluetooth, Wi-Fi,
// headset, data connection, cellular system), posted to the main window with the new state as the
// first parameter. They update the status icons; a headset going away pauses the music.
#pragma once

#include <cstdint>

#include "common/Settings.h"
#include "device/DeviceHost.h"
#include "device/StatusState.h"
#include "platform/SystemState.h"

namespace mivo {

using platform::kNoticeAudioDevice;
using platform::kNoticeBluetooth;
using platform::kNoticeBluetoothAudio;
using platform::kNoticeCellularSystem;
using platform::kNoticeDataConnections;
using platform::kNoticeHeadset;
using platform::kNoticeOperator;
using platform::kNoticeRingerProfile;
using platform::kNoticeSignalStrength;
using platform::kNoticeWifi;
inline constexpr uint32_t kFirstStatusNotice = kNoticeSignalStrength;
inline constexpr uint32_t kLastStatusNotice = kNoticeHeadset;

// Bars 0..5 of a raw signal strength 0..100; values past 100 show full bars.
uint8_t SignalBarsOf(uintptr_t rawSignal);
// The network type 0..7 of a cellular-system value: the position of its highest bit among bits
// 0 to 6, counted from 1; 0 when none is set.
uint8_t NetworkTypeOf(uintptr_t cellularSystem);

// One notice in 0x800A..0x804F (other numbers of that range do nothing).
void OnStatusNotice(StatusState& status, const Settings& settings, DeviceHost& host, uint32_t message,
                    uintptr_t wParam);

}  // namespace mivo
