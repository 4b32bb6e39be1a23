/*
 * Reads Wi-Fi and connection state from NetworkManager over D-Bus and keeps the two numbers that
 * the System\State keys report. The constructor registers a service watch whose callback re-reads
 * everything, and then reads once itself. Each Refresh queries the bus without holding the lock,
 * then under mutex_ updates the two watched numbers and posts a notice for each one that changed.
 * Number answers from the stored values under the same mutex, so it never waits on the bus.
 */
#include "platform/NetworkManagerBridge.h"

#include <string>

#include "platform/SystemState.h"

namespace mivo::platform {

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kPath = "/org/freedesktop/NetworkManager";
constexpr const char* kActive = "org.freedesktop.NetworkManager.Connection.Active";
constexpr uint32_t kActivated = 2;

struct Networking {
  uint32_t wifi = 0;
  uint32_t connections = 0;
};

// Nullopt only when the manager's own properties cannot be read; a manager without an
// ActiveConnections list still yields the Wi-Fi enabled bit with zero connections.
std::optional<Networking> ReadNetworking(DBusBus& bus) {
  VariantPtr manager = bus.Properties(kService, kPath, kService);
  if (!manager) return std::nullopt;
  Networking state;
  if (VariantBool(manager.get(), "WirelessEnabled").value_or(false)) state.wifi |= kWifiRadioOn;
  VariantPtr active(g_variant_lookup_value(manager.get(), "ActiveConnections", G_VARIANT_TYPE_OBJECT_PATH_ARRAY));
  if (!active) return state;
  GVariantIter iter;
  g_variant_iter_init(&iter, active.get());
  const char* path = nullptr;
  // The "&o" format borrows each object path from the variant without copying it, so path is only
  // valid while active is alive.
  while (g_variant_iter_next(&iter, "&o", &path)) {
    VariantPtr connection = bus.Properties(kService, path, kActive);
    const std::string type = VariantString(connection.get(), "Type").value_or("");
    // A connection whose properties cannot be read has no State, so value_or(0) skips it rather
    // than counting it; an activated "802-11-wireless" connection adds 1 and also sets
    // kWifiConnected.
    if (VariantUint(connection.get(), "State").value_or(0) != kActivated || type == "loopback") continue;
    ++state.connections;
    if (type == "802-11-wireless") state.wifi |= kWifiConnected;
  }
  return state;
}

}  // namespace

NetworkManagerBridge::NetworkManagerBridge(DBusBus& bus, NoticeTarget& notices) : bus_(bus), notices_(notices) {
  // Watched before the first reading: the bus applies the watch before it answers that reading, so
  // no change between the two is lost.
  watch_ = std::make_unique<ServiceWatch>(bus_, kService, [this] { Refresh(); });
  Refresh();
}

void NetworkManagerBridge::Refresh() {
  // The bus is read before the lock is taken, so callers of Number are not held while the bus
  // answers.
  const std::optional<Networking> now = ReadNetworking(bus_);
  std::lock_guard lock(mutex_);
  std::optional<uint32_t> wifi, connections;
  // A failed reading leaves both values unset; if Update reports that as a change, the notice
  // carries 0.
  if (now) wifi = now->wifi, connections = now->connections;
  if (wifi_.Update(wifi)) notices_.Post(kNoticeWifi, wifi.value_or(0));
  if (connections_.Update(connections)) notices_.Post(kNoticeDataConnections, connections.value_or(0));
}

// Only these two key and name pairs are answered; every other pair gives nullopt.
std::optional<uint32_t> NetworkManagerBridge::Number(std::u16string_view key, std::u16string_view name) {
  std::lock_guard lock(mutex_);
  if (key == kHardwareStateKey && name == kWifiValue) return wifi_.value;
  if (key == kConnectionsStateKey && name == kConnectionCount) return connections_.value;
  return std::nullopt;
}

}  // namespace mivo::platform
