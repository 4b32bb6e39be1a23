// The system state behind the status bar: the status icons, the network, the operator, the battery
// and the clock. The main thread keeps all of it, except the battery, which the power watch thread
// also writes (hence its atomics); the status bar only draws it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace mivo {

// Slots of StatusIcons; 0 in a slot means "not shown".
enum StatusSlot : uint8_t { kRingerSlot = 0, kBluetoothSlot = 1, kWifiSlot = 2, kHeadsetSlot = 3, kDataSlot = 4 };

// Status icon codes: the icons of the status bar's icon strip.
inline constexpr uint8_t kIconRingerOther = 1;
inline constexpr uint8_t kIconRingerMode0 = 2;
inline constexpr uint8_t kIconRingerMode1 = 3;
inline constexpr uint8_t kIconBluetooth = 4;
inline constexpr uint8_t kIconWifi = 5;
inline constexpr uint8_t kIconWiredHeadset = 6;
inline constexpr uint8_t kIconDataConnection = 7;
inline constexpr uint8_t kIconBluetoothAudio = 8;
inline constexpr uint8_t kIconBluetoothHandsFree = 9;

// The external-power state.
inline constexpr uint8_t kOnBattery = 0;
inline constexpr uint8_t kCharging = 1;     // on external power, the battery not full
inline constexpr uint8_t kChargedFull = 2;  // on external power at 100 %

// Gauge colours as 0xRRGGBB.
inline constexpr uint32_t kGaugeGrey = 0xE6E6E6;   // (230, 230, 230): more than 20 %
inline constexpr uint32_t kGaugeRed = 0xE60000;    // (230, 0, 0): 20 % or less
inline constexpr uint32_t kGaugeGreen = 0x00E614;  // (0, 230, 20): on external power

// The gauge's animation value: steady on battery, pulsing from here while charging.
inline constexpr int kBatteryBlinkSteady = 29;
inline constexpr int kBatteryBlinkCharging = 32;

inline constexpr size_t kOperatorTextCapacity = 260;  // characters with the terminator
inline constexpr size_t kClockTextCapacity = 20;

struct StatusState {
  std::array<uint8_t, 5> StatusIcons{};
  uint8_t signalBars = 0;    // 0..5
  uint8_t networkType = 0;   // 0..7: the highest bit of the cellular system in use

  // The operator's name as shown (shortened, or "No Service" / "Flight Mode"), and whether its
  // logo picture is shown instead.
  std::u16string operatorText;
  bool operatorLogo = false;
  // The clock as shown; empty until the first update.
  std::u16string clockText;

  // The battery, as the last battery update left it (the power watch thread makes updates too).
  // The display-off timers read externalPower: 0 and 1 each have their timer, 2 has none.
  std::atomic<uint8_t> batteryPercent{255};  // above 100 no gauge is drawn
  std::atomic<uint8_t> externalPower{kOnBattery};  // kOnBattery, kCharging, kChargedFull (or the system's byte)
  std::atomic<uint32_t> batteryColour{kGaugeGrey};
  std::atomic<int> batteryBlink{kBatteryBlinkSteady};  // the gauge's alpha; it pulses while charging
  std::atomic<uint32_t> batteryUpdates{0};  // counts the updates, for those who wait for one

  bool BluetoothOn() const { return StatusIcons[kBluetoothSlot] != 0; }
  bool HeadsetConnected() const { return StatusIcons[kHeadsetSlot] != 0; }
};

}  // namespace mivo
