// Bluetooth from BlueZ: the value Bluetooth of System\State\Hardware with bit 0 set while an
// adapter is powered, bit 4 (0x10) while a connected device plays audio (A2DP sink) and bit 2
// (0x04) while a connected device is a hands-free or headset device. A change of the radio is
// posted as the Bluetooth notice with the whole value, a change of the audio bits as the Bluetooth
// audio notice with those bits alone (0 when the last audio device went away).
#pragma once

#include <memory>
#include <mutex>

#include "platform/StateBridge.h"

namespace mivo::platform {

// The Bluetooth value of BlueZ's objects (a{oa{sa{sv}}}).
uint32_t BluetoothBitsOf(GVariant* managedObjects);

class BluezBridge final : public StateBridge {
 public:
  BluezBridge(DBusBus& bus, NoticeTarget& notices);

  std::optional<uint32_t> Number(std::u16string_view key, std::u16string_view name) override;
  std::optional<std::u16string> Text(std::u16string_view, std::u16string_view) override { return std::nullopt; }

 private:
  void Refresh();

  DBusBus& bus_;
  NoticeTarget& notices_;
  std::mutex mutex_;
  WatchedNumber bits_;
  // Last: it ends first, before what its calls use.
  std::unique_ptr<ServiceWatch> watch_;
};

}  // namespace mivo::platform
