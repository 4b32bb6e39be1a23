// One private connection to a D-Bus message bus, with a thread of its own on which the bus's signals
// arrive. The system services of this machine (ModemManager, BlueZ, NetworkManager, UPower) are
// reached through it; each is looked for at run time and may be absent or go away at any moment,
// so every call can fail and answers null then.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/GLibHandles.h"

namespace mivo::platform {

inline constexpr int kDBusCallTimeoutMs = 3000;

class DBusBus;

// What a signal subscription hears: the object that sent it and the signal's parameters. Runs on
// the bus's thread.
using DBusSignalHandler = std::function<void(const char* path, const char* member, GVariant* parameters)>;

// A signal subscription. It ends when it goes (or on Reset), on the bus's thread, so that no call of
// its handler follows.
class DBusSubscription {
 public:
  DBusSubscription() = default;
  DBusSubscription(DBusBus& bus, unsigned id) : bus_(&bus), id_(id) {}
  ~DBusSubscription() { Reset(); }
  DBusSubscription(DBusSubscription&& other) noexcept;
  DBusSubscription& operator=(DBusSubscription&& other) noexcept;
  DBusSubscription(const DBusSubscription&) = delete;
  DBusSubscription& operator=(const DBusSubscription&) = delete;

  void Reset();

 private:
  DBusBus* bus_ = nullptr;
  unsigned id_ = 0;
};

class DBusBus {
 public:
  // The bus at `address`, or the system bus when it is empty ($DBUS_SYSTEM_BUS_ADDRESS, else the
  // standard socket). Null with `error` set when it cannot be reached.
  static std::unique_ptr<DBusBus> Connect(const std::string& address, std::string& error);
  ~DBusBus();
  DBusBus(const DBusBus&) = delete;
  DBusBus& operator=(const DBusBus&) = delete;

  // A method call; the reply's tuple of the given type, or null when the call failed.
  VariantPtr Call(const char* service, const char* path, const char* interface, const char* method,
                  GVariant* parameters, const char* replyType, int timeoutMs = kDBusCallTimeoutMs);
  // A method call whose reply is one file descriptor (type "(h)"): the file, owned by the caller, or
  // -1 when the call failed.
  int CallForFile(const char* service, const char* path, const char* interface, const char* method,
                  GVariant* parameters, int timeoutMs = kDBusCallTimeoutMs);
  // One property's value, unboxed; null when it cannot be read.
  VariantPtr Property(const char* service, const char* path, const char* interface, const char* name);
  // Every property of an interface (a{sv}); null when they cannot be read.
  VariantPtr Properties(const char* service, const char* path, const char* interface);
  // The objects an object manager at `path` offers (a{oa{sa{sv}}}); null when unreadable.
  VariantPtr ManagedObjects(const char* service, const char* path);
  bool HasOwner(const char* service);

  // Signals sent by `service` (a well-known name, null for any) on `interface` named `member` (null:
  // any) by the object `path` (null: any), with a first argument `arg0` (null: any).
  DBusSubscription Subscribe(const char* service, const char* interface, const char* member, const char* path,
                             const char* arg0, DBusSignalHandler handler);
  // Tells when `service` gets or loses its owner on the bus (the handler gets true when it is there).
  DBusSubscription WatchOwner(const char* service, std::function<void(bool present)> handler);

  // Runs `work` on the bus's thread and waits until it has run (at once when called from there).
  void RunOnBusThread(const std::function<void()>& work);

 private:
  friend class DBusSubscription;
  DBusBus(GDBusConnection* connection, GMainContext* context);
  void Unsubscribe(unsigned id);
  void Loop();

  GDBusConnection* connection_;
  GMainContext* context_;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

// The bus the services of one device are reached through, connected on first use so that a
// program that never asks for a service never touches the bus. Tried once: a bus that cannot be
// reached then stays absent. Thread-safe.
class DBusLink {
 public:
  // The bus at `address`; the system bus when it is empty.
  explicit DBusLink(std::string address = {}) : address_(std::move(address)) {}
  // Null when the bus cannot be reached.
  DBusBus* Bus();

 private:
  std::string address_;
  std::once_flag tried_;
  std::unique_ptr<DBusBus> bus_;
};

// Small readers of variants from Properties and ManagedObjects.
std::optional<bool> VariantBool(GVariant* dictionary, const char* key);
std::optional<uint32_t> VariantUint(GVariant* dictionary, const char* key);
std::optional<double> VariantDouble(GVariant* dictionary, const char* key);
std::optional<std::string> VariantString(GVariant* dictionary, const char* key);

}  // namespace mivo::platform
