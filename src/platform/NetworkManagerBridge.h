// Networking from NetworkManager: the value Wifi of System\State\Hardware (bit 0 while Wi-Fi is
// enabled, bit 1 while a Wi-Fi connection is up) and Count of System\State\Connections (the active
// connections that are up, the loopback one not counted). Changes are posted as the Wi-Fi and the
// data-connection notices.
#pragma once

#include <memory>
#include <mutex>

#include "platform/StateBridge.h"

namespace mivo::platform {

class NetworkManagerBridge final : public StateBridge {
 public:
  NetworkManagerBridge(DBusBus& bus, NoticeTarget& notices);

  std::optional<uint32_t> Number(std::u16string_view key, std::u16string_view name) override;
  std::optional<std::u16string> Text(std::u16string_view, std::u16string_view) override { return std::nullopt; }

 private:
  void Refresh();

  DBusBus& bus_;
  NoticeTarget& notices_;
  std::mutex mutex_;
  WatchedNumber wifi_;
  WatchedNumber connections_;
  std::unique_ptr<ServiceWatch> watch_;
};

}  // namespace mivo::platform
