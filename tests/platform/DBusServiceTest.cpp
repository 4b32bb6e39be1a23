// The D-Bus service on a private session bus of its own (a dbus-daemon started for the test): calls
// and properties reach the handler, PropertiesChanged carries the handler's values, a taken name
// gives way to the instance name, and without a bus the service does not start.
#include "platform/DBusService.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/TempDir.h"

// environ is declared so the daemon inherits the test's environment through posix_spawn.
extern char** environ;

namespace mivo::platform {
namespace {

using namespace std::chrono_literals;

constexpr char kXml[] = R"(<node><interface name="org.example.Thing">
  <method name="Double"><arg direction="in" type="i"/><arg direction="out" type="i"/></method>
  <property name="Count" type="i" access="readwrite"/>
</interface></node>)";

// This is the handler the service forwards to. Call answers only Double, GetProperty knows only
// Count, and SetProperty refuses other names and any negative value.
class Counter final : public DBusHandler {
 public:
  DBusReply Call(std::string_view, std::string_view method, GVariant* parameters) override {
    if (method != "Double") return DBusReply::Error("org.example.Error", "no such method");
    gint32 value = 0;
    g_variant_get(parameters, "(i)", &value);
    // Doubling 21 gives 42, returned as a one-element tuple to match the method's single out
    // argument.
    return DBusReply{g_variant_new("(i)", value * 2), {}, {}};
  }
  GVariant* GetProperty(std::string_view, std::string_view name) override {
    return name == "Count" ? g_variant_new_int32(count.load()) : nullptr;
  }
  bool SetProperty(std::string_view, std::string_view name, GVariant* value) override {
    if (name != "Count" || g_variant_get_int32(value) < 0) return false;
    count = g_variant_get_int32(value);
    return true;
  }
  // The count starts at 3, which is the value the Get call in the first test expects after its
  // refused Set.
  std::atomic<int> count{3};
};

// A session bus of the test's own, and the environment pointing at it while the test runs.
class PrivateBus : public testing::Test {
 protected:
  void SetUp() override {
    // Where the daemon binary is absent, the test is skipped rather than failed.
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is needed";
    const std::string socket = (dir / "bus").string();
    address = "unix:path=" + socket;
    std::string listen = "--address=" + address;
    char program[] = "/usr/bin/dbus-daemon";
    char session[] = "--session";
    char nofork[] = "--nofork";
    // --nofork keeps the daemon as the spawned child, so TearDown can signal and reap that same
    // pid.
    char* argv[] = {program, session, nofork, listen.data(), nullptr};
    ASSERT_EQ(posix_spawn(&daemon, program, nullptr, nullptr, argv, environ), 0);
    // The socket file comes with bind, before the daemon listens: ready once a client gets in.
    bool ready = false;
    // Polls up to 400 times at 10 ms apart, about four seconds, before SetUp gives up.
    for (int i = 0; i < 400 && !ready; ++i) {
      if (GDBusConnection* probe = Client()) {
        g_object_unref(probe);
        ready = true;
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    ASSERT_TRUE(ready);
    // The environment is set only after the bus answers, so DBusService::Start in each test finds
    // this private bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // daemon stays -1 when the test was skipped before spawning, and then nothing is killed;
    // waitpid reaps the child so no zombie is left.
    if (daemon > 0) {
      kill(daemon, SIGTERM);
      waitpid(daemon, nullptr, 0);
    }
  }

  // Opens a fresh authenticated connection registered on the bus. It returns nullptr while the
  // daemon is not yet accepting, which is what the readiness loop in SetUp relies on.
  GDBusConnection* Client() {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }

  test::TempDir dir;
  std::string address;
  pid_t daemon = -1;
  Counter counter;
};

TEST_F(PrivateBus, CallsAndPropertiesReachTheHandler) {
  std::string error;
  auto service = DBusService::Start({"org.example.Counter", "/org/example/Counter", kXml}, counter, error);
  ASSERT_TRUE(service) << error;
  EXPECT_EQ(service->BusName(), "org.example.Counter");
  GDBusConnection* client = Client();
  ASSERT_NE(client, nullptr);

  GVariant* reply = g_dbus_connection_call_sync(client, "org.example.Counter", "/org/example/Counter",
                                                "org.example.Thing", "Double", g_variant_new("(i)", 21), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  gint32 doubled = 0;
  g_variant_get(reply, "(i)", &doubled);
  g_variant_unref(reply);
  EXPECT_EQ(doubled, 42);

  // failure receives the D-Bus error from the refused Set and is cleared before the next call.
  GError* failure = nullptr;
  reply = g_dbus_connection_call_sync(client, "org.example.Counter", "/org/example/Counter",
                                      "org.freedesktop.DBus.Properties", "Set",
                                      g_variant_new("(ssv)", "org.example.Thing", "Count", g_variant_new_int32(-1)),
                                      nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &failure);
  EXPECT_EQ(reply, nullptr);  // refused by the handler
  g_clear_error(&failure);
  reply = g_dbus_connection_call_sync(client, "org.example.Counter", "/org/example/Counter",
                                      "org.freedesktop.DBus.Properties", "Get",
                                      g_variant_new("(ss)", "org.example.Thing", "Count"), nullptr,
                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  // The value is still 3 because the Set of -1 was refused and left the count unchanged.
  EXPECT_EQ(g_variant_get_int32(value), 3);
  g_variant_unref(value);
  g_variant_unref(reply);
  g_object_unref(client);
}

// State shared between the test and OnSignal: the loop to stop, and the Count value seen, which
// stays -1 until a signal arrives.
struct Heard {
  GMainLoop* loop;
  int count = -1;
};

void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
              gpointer data) {
  auto* heard = static_cast<Heard*>(data);
  // In PropertiesChanged, child 0 is the interface name and child 1 is the dictionary of changed
  // properties.
  GVariant* changed = g_variant_get_child_value(parameters, 1);
  g_variant_lookup(changed, "Count", "i", &heard->count);
  g_variant_unref(changed);
  g_main_loop_quit(heard->loop);
}

TEST_F(PrivateBus, PropertiesChangedCarriesTheValuesOfTheMoment) {
  std::string error;
  auto service = DBusService::Start({"org.example.Counter", "/org/example/Counter", kXml}, counter, error);
  ASSERT_TRUE(service) << error;
  // A private context is made thread-default before the client connects, so the signal callback is
  // dispatched on this context when heard.loop runs.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GDBusConnection* client = Client();
  Heard heard{g_main_loop_new(context, FALSE)};
  guint subscription = g_dbus_connection_signal_subscribe(
      client, nullptr, "org.freedesktop.DBus.Properties", "PropertiesChanged", "/org/example/Counter", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, &heard, nullptr);
  // The subscription is in place once a round trip has gone through.
  g_dbus_connection_call_sync(client, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  // The value is changed just before the emit and the signal must carry 9, so the service has to
  // read the handler at that moment.
  counter.count = 9;
  service->PropertiesChanged("org.example.Thing", {"Count"});
  // The 10-second timeout stops the loop if no signal arrives, so the test fails with count -1
  // instead of hanging.
  GSource* limit = g_timeout_source_new(10000);
  g_source_set_callback(limit, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; },
                        heard.loop, nullptr);
  g_source_attach(limit, context);
  g_main_loop_run(heard.loop);
  // The timeout source is destroyed because it is still pending whenever the signal ended the loop
  // first.
  g_source_destroy(limit);
  g_source_unref(limit);
  EXPECT_EQ(heard.count, 9);
  g_dbus_connection_signal_unsubscribe(client, subscription);
  g_object_unref(client);
  g_main_loop_unref(heard.loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

TEST_F(PrivateBus, ATakenNameGivesWayToTheInstanceName) {
  std::string error;
  auto first = DBusService::Start({"org.example.Counter", "/org/example/Counter", kXml}, counter, error);
  ASSERT_TRUE(first) << error;
  auto second = DBusService::Start({"org.example.Counter", "/org/example/Counter", kXml}, counter, error);
  ASSERT_TRUE(second) << error;
  // The second service cannot own the name, so it takes the name with the process id appended; for
  // pid 1234 that gives org.example.Counter.instance1234.
  EXPECT_EQ(second->BusName(), "org.example.Counter.instance" + std::to_string(getpid()));
}

TEST(DBusService, WithoutASessionBusItDoesNotStart) {
  test::TempDir runtime;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string savedAddress = address ? address : "";
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRuntime = xdg ? xdg : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // The runtime folder is pointed at an empty temporary folder, and with no bus address set, Start
  // fails and SessionBusAddress gives an empty string.
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  Counter counter;
  std::string error;
  EXPECT_FALSE(DBusService::Start({"org.example.Counter", "/org/example/Counter", kXml}, counter, error));
  EXPECT_EQ(error, "no session bus");
  EXPECT_EQ(SessionBusAddress(), "");
  if (!savedAddress.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress.c_str(), 1);
  if (!savedRuntime.empty()) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

}  // namespace
}  // namespace mivo::platform
