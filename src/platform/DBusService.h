// A service on the session bus: one object with its interfaces under a well-known name, answered on
// a thread of its own with GDBus. The handler gets every method call and property access on that
// thread; signals may be asked for from any thread and go out on it. Values are GVariants: this is
// the edge where the program's texts become UTF-8.
//
// The session bus is the one DBUS_SESSION_BUS_ADDRESS names, else the "bus" socket in
// XDG_RUNTIME_DIR; no bus is ever started on demand. When the name is taken, the service asks for
// "<name>.instance<pid>" instead, as media players do.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::platform {

// The answer to a method call: a body (a tuple; null for none) or a D-Bus error.
struct DBusReply {
  GVariant* body = nullptr;
  std::string errorName;
  std::string errorMessage;

  static DBusReply Error(std::string name, std::string message) {
    return DBusReply{nullptr, std::move(name), std::move(message)};
  }
};

class DBusHandler {
 public:
  virtual ~DBusHandler() = default;
  // `parameters` is the call's tuple, borrowed.
  virtual DBusReply Call(std::string_view interface, std::string_view method, GVariant* parameters) = 0;
  // A new (or floating) value; null when the interface has no such property.
  virtual GVariant* GetProperty(std::string_view interface, std::string_view name) = 0;
  // `value` is borrowed. False refuses the change.
  virtual bool SetProperty(std::string_view interface, std::string_view name, GVariant* value) = 0;
};

struct DBusServiceSpec {
  std::string busName;
  std::string objectPath;
  // The introspection data of the object: every interface in it is exported.
  std::string introspectionXml;
};

class DBusService {
 public:
  // Connects, exports the object and waits until the bus has answered the name request. Empty, with
  // the reason in `error`, when there is no session bus or nothing could be exported or owned.
  static std::unique_ptr<DBusService> Start(const DBusServiceSpec& spec, DBusHandler& handler, std::string& error);
  // Gives the name up, unexports and ends the thread; the handler is not called afterwards.
  ~DBusService();
  DBusService(const DBusService&) = delete;
  DBusService& operator=(const DBusService&) = delete;

  // The name the service owns.
  const std::string& BusName() const;
  // Any thread: org.freedesktop.DBus.Properties.PropertiesChanged for these properties, with their
  // values asked of the handler on the service's thread when the signal goes out.
  void PropertiesChanged(std::string interface, std::vector<std::string> names);
  // Any thread: a signal of the object; takes the (floating) parameters.
  void EmitSignal(std::string interface, std::string name, GVariant* parameters);

  struct State;

 private:
  explicit DBusService(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The session bus's address as above; empty when there is none.
std::string SessionBusAddress();

}  // namespace mivo::platform
