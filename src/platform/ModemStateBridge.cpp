/*
 * Reports the network state of ModemManager's first modem (the lowest object path that has the
 * Modem interface) as phone state values. The constructor installs a ServiceWatch that calls
 * Refresh and then reads once. Refresh takes one ModemReading from the bus outside the lock. It
 * then updates the cached values under mutex_ and posts a notice for each one that changed. Number
 * and Text answer from that cache under the same mutex. When there is no modem or no ModemManager,
 * every value becomes empty.
 */
#include "platform/ModemStateBridge.h"

#include <algorithm>
#include <vector>

#include "platform/SystemState.h"
#include "platform/Text.h"

namespace mivo::platform {

namespace {

constexpr const char* kService = "org.freedesktop.ModemManager1";
constexpr const char* kRoot = "/org/freedesktop/ModemManager1";
constexpr const char* kModem = "org.freedesktop.ModemManager1.Modem";
constexpr const char* kModem3gpp = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
// Only these two power states leave the flight-mode bit clear.
constexpr uint32_t kPowerStateOn = 3;
constexpr uint32_t kPowerStateUnknown = 0;

// One snapshot of the modem; operatorName stays unset while the modem reports no operator name.
struct ModemReading {
  uint32_t signal = 0;
  uint32_t cellular = 0;
  uint32_t status = 0;
  std::optional<std::u16string> operatorName;
};

// The interfaces of the modem with the lowest object path, or null.
VariantPtr FirstModem(GVariant* objects) {
  // Each pair owns its interface dictionary, so the chosen one survives the loop. Sorting makes
  // the choice independent of the bus's order.
  std::vector<std::pair<std::string, VariantPtr>> modems;
  GVariantIter iter;
  g_variant_iter_init(&iter, objects);
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    VariantPtr owned(interfaces);
    if (!VariantPtr(g_variant_lookup_value(interfaces, kModem, nullptr))) continue;
    modems.emplace_back(path, std::move(owned));
  }
  if (modems.empty()) return nullptr;
  std::sort(modems.begin(), modems.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The value is moved out before the vector is destroyed.
  return std::move(modems.front().second);
}

std::optional<ModemReading> ReadModem(DBusBus& bus) {
  VariantPtr objects = bus.ManagedObjects(kService, kRoot);
  VariantPtr modem = objects ? FirstModem(objects.get()) : nullptr;
  if (!modem) return std::nullopt;
  // Both lookups give null when the interface is missing or is not a dictionary, and the
  // properties then read as their defaults.
  VariantPtr general(g_variant_lookup_value(modem.get(), kModem, G_VARIANT_TYPE_VARDICT));
  VariantPtr gpp(g_variant_lookup_value(modem.get(), kModem3gpp, G_VARIANT_TYPE_VARDICT));
  ModemReading reading;
  reading.signal = VariantUint(general.get(), "SignalQuality").value_or(0);
  reading.cellular = CellularSystemOf(VariantUint(general.get(), "AccessTechnologies").value_or(0));
  const uint32_t power = VariantUint(general.get(), "PowerState").value_or(kPowerStateUnknown);
  // For example, power state 3 or 0 sets no flag, and any other value sets flight mode.
  if (power != kPowerStateOn && power != kPowerStateUnknown) reading.status |= kPhoneStatusFlightMode;
  const std::string name = VariantString(gpp.get(), "OperatorName").value_or("");
  // An empty name leaves operatorName unset, so Text answers nothing.
  if (!name.empty()) reading.operatorName = text::FromUtf8(name);
  return reading;
}

}  // namespace

// Each group that shares a bit with the input sets the output bit at that group's index. For
// example, LTE (1<<14) with EDGE (1<<4) hits groups 6 and 1, giving 0b1000010 = 66. Bits in no
// group, and an input of 0, add nothing.
uint32_t CellularSystemOf(uint32_t accessTechnologies) {
  // ModemManager's technology bits, grouped by the network type they show as.
  constexpr uint32_t kGroups[] = {
      (1u << 1) | (1u << 2) | (1u << 3),                // GSM, GSM compact, GPRS
      1u << 4,                                          // EDGE
      (1u << 5) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13),  // UMTS, 1xRTT, EV-DO
      (1u << 6) | (1u << 7) | (1u << 8),                // HSDPA, HSUPA, HSPA
      1u << 9,                                          // HSPA+
      (1u << 16) | (1u << 17),                          // LTE Cat-M, NB-IoT
      (1u << 14) | (1u << 15),                          // LTE, 5G NR
  };
  uint32_t bits = 0;
  for (uint32_t bit = 0; bit < std::size(kGroups); ++bit)
    if (accessTechnologies & kGroups[bit]) bits |= 1u << bit;
  return bits;
}

ModemStateBridge::ModemStateBridge(DBusBus& bus, NoticeTarget& notices) : bus_(bus), notices_(notices) {
  // Watched before the first reading: the bus applies the watch before it answers that reading, so
  // no change between the two is lost.
  watch_ = std::make_unique<ServiceWatch>(bus_, kService, [this] { Refresh(); });
  Refresh();
}

void ModemStateBridge::Refresh() {
  const std::optional<ModemReading> now = ReadModem(bus_);
  std::lock_guard lock(mutex_);
  std::optional<uint32_t> signal, cellular, status;
  std::optional<std::u16string> name;
  // Without a reading, all four values stay empty, so the cached ones become empty too.
  if (now) signal = now->signal, cellular = now->cellular, status = now->status, name = now->operatorName;
  // A notice goes out only when Update reports a change; an emptied value is posted as 0.
  if (signal_.Update(signal)) notices_.Post(kNoticeSignalStrength, signal.value_or(0));
  if (cellular_.Update(cellular)) notices_.Post(kNoticeCellularSystem, cellular.value_or(0));
  const bool statusChanged = status_.Update(status);
  // Status and operator name share one notice, posted once even when both change.
  const bool nameChanged = name != operator_;
  operator_ = std::move(name);
  if (statusChanged || nameChanged) notices_.Post(kNoticeOperator, 0);
}

std::optional<uint32_t> ModemStateBridge::Number(std::u16string_view key, std::u16string_view name) {
  if (key != kPhoneStateKey) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (name == kSignalStrengthRaw) return signal_.value;
  if (name == kCellularSystem) return cellular_.value;
  if (name == kPhoneStatus) return status_.value;
  return std::nullopt;
}

std::optional<std::u16string> ModemStateBridge::Text(std::u16string_view key, std::u16string_view name) {
  if (key != kPhoneStateKey || name != kOperatorName) return std::nullopt;
  std::lock_guard lock(mutex_);
  return operator_;
}

}  // namespace mivo::platform
