// A D-Bus message bus of a test's own (dbus-daemon), with mock system services on it made by
// python3-dbusmock from its templates or from ours (tests/fixtures/dbusmock). Everything it starts
// ends with it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/DBusBus.h"
#include "support/TempDir.h"

namespace mivo::test {

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the bus did not start.
  const std::string& Address() const { return address_; }
  // The test's own connection, for talking to the mocks.
  platform::DBusBus& Bus() { return *bus_; }

  // Starts a mock of `service` from a dbusmock template (a name such as "upower", or a path) with
  // its parameters (JSON, may be empty), and waits until the service is on the bus. False when it
  // did not come.
  bool StartMock(const std::string& templateName, const std::string& service, const std::string& parameters = "");

  // Calls a method of a mock's control interface (dbusmock's own unless named); false on failure.
  bool MockCall(const char* service, const char* path, const char* method, GVariant* parameters,
                const char* interface = "org.freedesktop.DBus.Mock");
  // Sets a property of a mocked object (which says so with PropertiesChanged); false on failure.
  bool SetProperty(const char* service, const char* path, const char* interface, const char* name, GVariant* value);

 private:
  pid_t Spawn(const std::vector<std::string>& arguments, int outFd);

  TempDir dir_;
  pid_t daemon_ = -1;
  std::vector<pid_t> mocks_;
  std::string address_;
  std::unique_ptr<platform::DBusBus> bus_;
};

// The path of one of our own dbusmock templates.
std::string OwnMockTemplate(const std::string& name);

}  // namespace mivo::test
