// The phone's network state from ModemManager's first modem: Signal Strength Raw (the signal
// quality in percent), Cellular System Connected (the access technology as one bit per network
// type: 0 GPRS and GSM, 1 EDGE, 2 UMTS and CDMA, 3 HSPA, 4 HSPA+, 5 LTE-M and NB-IoT, 6 LTE and
// 5G), Current Operator Name (absent while not registered) and Status (the flight-mode bit while
// the modem's radio is off), all of System\State\Phone. Changes are posted as the signal, the
// cellular-system and the operator notices.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/StateBridge.h"

namespace mivo::platform {

// The cellular-system bits of ModemManager's access technologies.
uint32_t CellularSystemOf(uint32_t accessTechnologies);

class ModemStateBridge final : public StateBridge {
 public:
  ModemStateBridge(DBusBus& bus, NoticeTarget& notices);

  std::optional<uint32_t> Number(std::u16string_view key, std::u16string_view name) override;
  std::optional<std::u16string> Text(std::u16string_view key, std::u16string_view name) override;

 private:
  void Refresh();

  DBusBus& bus_;
  NoticeTarget& notices_;
  std::mutex mutex_;
  WatchedNumber signal_;
  WatchedNumber cellular_;
  WatchedNumber status_;
  std::optional<std::u16string> operator_;
  std::unique_ptr<ServiceWatch> watch_;
};

}  // namespace mivo::platform
