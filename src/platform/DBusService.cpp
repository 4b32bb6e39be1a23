/*
 * Runs one D-Bus object on a private GLib main context that a thread of its own serves. Start
 * creates the context and loop and runs Run on the thread. It then blocks until the thread gives
 * its verdict through State::Decide, or until kStartLimit passes. Method calls and property access
 * arrive through kVTable and go to the handler on that thread. PropertiesChanged and EmitSignal,
 * called from any thread, post tasks onto the same context. The destructor quits the loop and
 * joins the thread, and Run then unexports and drains the context.
 */
#include "platform/DBusService.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace mivo::platform {

namespace {

// How long Start waits for the bus to answer: a bus that does not answer in this time is not used.
constexpr auto kStartLimit = std::chrono::seconds(10);

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// Takes the error over: reads its message and then clears it, so each GError is passed here at
// most once; a null error gives "unknown error".
std::string ErrorText(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

}  // namespace

// Shared by the thread that calls Start and the service's thread; Start owns it, and the service's
// thread works through a raw pointer to it.
struct DBusService::State {
  State(const DBusServiceSpec& spec, DBusHandler& handler) : spec(spec), handler(handler) {}

  DBusServiceSpec spec;
  DBusHandler& handler;
  // Run pushes this context as the thread's default before connecting, so the connection's calls
  // and the name callbacks are dispatched on the service's thread.
  GMainContext* context = nullptr;
  GMainLoop* loop = nullptr;
  std::thread thread;

  // Touched on the service's thread only.
  GDBusConnection* connection = nullptr;
  GDBusNodeInfo* node = nullptr;
  std::vector<guint> registrations;
  guint owner = 0;
  // Limits the fallback to the instance name to a single retry; the second loss ends start-up as a
  // failure.
  bool triedInstanceName = false;

  // Start-up: the thread's verdict.
  std::mutex mutex;
  std::condition_variable decided;
  bool ready = false;
  bool ok = false;
  std::string error;
  // The name actually granted: either spec.busName or its instance variant.
  std::string ownedName;

  // Only the first verdict counts. A later call is ignored, whether it is a name loss after
  // success or comes after Start timed out and set ready itself, so Start reads a stable ok and
  // error.
  void Decide(bool success, std::string problem = {}) {
    std::lock_guard lock(mutex);
    if (ready) return;
    ready = true;
    ok = success;
    error = std::move(problem);
    decided.notify_all();
  }
};

namespace {

using State = DBusService::State;

// An error reply drops the body: it is sunk and released, since it is never sent. Otherwise the
// body goes to return_value, which consumes a floating body; a null body answers with an empty
// tuple.
void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* state = static_cast<State*>(data);
  DBusReply reply = state->handler.Call(interface, method, parameters);
  if (!reply.errorName.empty()) {
    if (reply.body) g_variant_unref(g_variant_ref_sink(reply.body));
    g_dbus_method_invocation_return_dbus_error(invocation, reply.errorName.c_str(), reply.errorMessage.c_str());
    return;
  }
  g_dbus_method_invocation_return_value(invocation, reply.body);
}

// A null from the handler becomes an UnknownProperty error to the caller.
GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* name,
                        GError** error, gpointer data) {
  auto* state = static_cast<State*>(data);
  GVariant* value = state->handler.GetProperty(interface, name);
  if (value == nullptr) g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
  return value;
}

// A refusal from the handler becomes an InvalidArgs error.
gboolean OnSetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar* interface, const gchar* name,
                       GVariant* value, GError** error, gpointer data) {
  auto* state = static_cast<State*>(data);
  if (state->handler.SetProperty(interface, name, value)) return TRUE;
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "Property %s cannot be set so", name);
  return FALSE;
}

// Every exported interface shares this table and the same State, so the handler tells them apart
// only by the interface argument.
const GDBusInterfaceVTable kVTable = {OnMethodCall, OnGetProperty, OnSetProperty, {}};

// ownedName is stored under the mutex before Decide wakes Start, so Start sees it set.
void OnNameAcquired(GDBusConnection*, const gchar* name, gpointer data) {
  auto* state = static_cast<State*>(data);
  {
    std::lock_guard lock(state->mutex);
    state->ownedName = name;
  }
  state->Decide(true);
}

void OwnName(State* state, const std::string& name);

// A null connection means the connection itself closed. With DO_NOT_QUEUE, a loss on a live
// connection means another program owns the name. The first such loss gives up that request and
// asks for busName plus ".instance" plus the process id.
void OnNameLost(GDBusConnection* connection, const gchar* name, gpointer data) {
  auto* state = static_cast<State*>(data);
  if (connection == nullptr) {
    state->Decide(false, "the session bus went away");
    return;
  }
  // Another program has the name: the player's own instance name, once.
  if (!state->triedInstanceName) {
    state->triedInstanceName = true;
    g_bus_unown_name(state->owner);
    state->owner = 0;
    OwnName(state, state->spec.busName + ".instance" + std::to_string(::getpid()));
    return;
  }
  state->Decide(false, std::string("the bus name is taken: ") + name);
}

// DO_NOT_QUEUE makes a taken name report lost at once instead of waiting in the queue. There is no
// destroy notify, because the State outlives the ownership.
void OwnName(State* state, const std::string& name) {
  state->owner = g_bus_own_name_on_connection(state->connection, name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                              OnNameAcquired, OnNameLost, state, nullptr);
}

// Steps run in order: address, connection, introspection parse, one registration per interface at
// objectPath, then the name request. Each failure records a verdict and returns false; whatever
// was already set up is left in State for Unexport. Success returns before any verdict, which
// arrives later through the name callbacks.
bool Export(State* state) {
  std::string address = SessionBusAddress();
  if (address.empty()) {
    state->Decide(false, "no session bus");
    return false;
  }
  GError* error = nullptr;
  // As a message-bus client connection it authenticates and registers with the bus before
  // returning.
  state->connection = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (state->connection == nullptr) {
    state->Decide(false, "cannot connect to the session bus: " + ErrorText(error));
    return false;
  }
  state->node = g_dbus_node_info_new_for_xml(state->spec.introspectionXml.c_str(), &error);
  if (state->node == nullptr) {
    state->Decide(false, "bad introspection data: " + ErrorText(error));
    return false;
  }
  // interfaces is a null-terminated array and may itself be null, in which case nothing is
  // registered.
  for (GDBusInterfaceInfo** interface = state->node->interfaces; interface && *interface; ++interface) {
    guint id = g_dbus_connection_register_object(state->connection, state->spec.objectPath.c_str(), *interface,
                                                 &kVTable, state, nullptr, &error);
    if (id == 0) {
      state->Decide(false, "cannot export " + std::string((*interface)->name) + ": " + ErrorText(error));
      return false;
    }
    state->registrations.push_back(id);
  }
  OwnName(state, state->spec.busName);
  return true;
}

// Releases in the reverse order of Export and copes with a partial Export. The flush lets signals
// that were already emitted leave before the close.
void Unexport(State* state) {
  if (state->owner != 0) g_bus_unown_name(state->owner);
  state->owner = 0;
  for (guint id : state->registrations) g_dbus_connection_unregister_object(state->connection, id);
  state->registrations.clear();
  if (state->connection != nullptr) {
    g_dbus_connection_flush_sync(state->connection, nullptr, nullptr);
    g_dbus_connection_close_sync(state->connection, nullptr, nullptr);
    g_object_unref(state->connection);
    state->connection = nullptr;
  }
  if (state->node != nullptr) g_dbus_node_info_unref(state->node);
  state->node = nullptr;
  // What is still queued (signals asked for, the name's notifications) finds no connection now.
  while (g_main_context_iteration(state->context, FALSE)) {
  }
}

// Unexport runs after a failed Export as well as after the loop quits.
void Run(State* state) {
  g_main_context_push_thread_default(state->context);
  if (Export(state)) g_main_loop_run(state->loop);
  Unexport(state);
  g_main_context_pop_thread_default(state->context);
}

// Work handed to the service's thread.
struct Task {
  State* state;
  std::function<void(State*)> work;
};

// Runs once; the source is removed after its first dispatch.
gboolean RunTask(gpointer data) {
  auto* task = static_cast<Task*>(data);
  task->work(task->state);
  return G_SOURCE_REMOVE;
}

void DeleteTask(gpointer data) { delete static_cast<Task*>(data); }

// If the calling thread already owns the context, the task runs at once; otherwise it is queued.
// DeleteTask frees the Task after it runs, or when the source is dropped.
void Post(State* state, std::function<void(State*)> work) {
  g_main_context_invoke_full(state->context, G_PRIORITY_DEFAULT, RunTask, new Task{state, std::move(work)},
                             DeleteTask);
}

gboolean QuitLoop(gpointer data) {
  g_main_loop_quit(static_cast<GMainLoop*>(data));
  return G_SOURCE_REMOVE;
}

// HIGH priority puts the quit ahead of queued default-priority tasks. Those tasks are then run by
// the drain in Unexport and find no connection. The join keeps State alive until the thread is
// finished.
void Stop(State* state) {
  g_main_context_invoke_full(state->context, G_PRIORITY_HIGH, QuitLoop, state->loop, nullptr);
  if (state->thread.joinable()) state->thread.join();
}

// Values are read from the handler only now, on the service's thread. Names the handler answers
// with null are left out, and the invalidated list is always empty. take_ref turns a floating
// value into an owned one, so the unref balances both kinds.
void EmitPropertiesChanged(State* state, const std::string& interface, const std::vector<std::string>& names) {
  if (state->connection == nullptr) return;
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  for (const std::string& name : names) {
    GVariant* value = state->handler.GetProperty(interface, name);
    if (value == nullptr) continue;
    value = g_variant_take_ref(value);
    g_variant_builder_add(&changed, "{sv}", name.c_str(), value);
    g_variant_unref(value);
  }
  GVariantBuilder invalidated;
  g_variant_builder_init(&invalidated, G_VARIANT_TYPE("as"));
  g_dbus_connection_emit_signal(state->connection, nullptr, state->spec.objectPath.c_str(), kPropertiesInterface,
                                "PropertiesChanged",
                                g_variant_new("(sa{sv}as)", interface.c_str(), &changed, &invalidated), nullptr);
}

}  // namespace

// Any non-empty DBUS_SESSION_BUS_ADDRESS is used as it stands. Otherwise the address is
// $XDG_RUNTIME_DIR/bus, only if that path is a socket, escaped as a D-Bus address value.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  std::string socket = std::string(runtime) + "/bus";
  struct stat status {};
  if (::stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

// The thread gets a raw pointer, since the State is owned by the service built below.
std::unique_ptr<DBusService> DBusService::Start(const DBusServiceSpec& spec, DBusHandler& handler,
                                                std::string& error) {
  auto state = std::make_unique<State>(spec, handler);
  state->context = g_main_context_new();
  state->loop = g_main_loop_new(state->context, FALSE);
  State* raw = state.get();
  state->thread = std::thread([raw] { Run(raw); });
  bool ok;
  {
    std::unique_lock lock(state->mutex);
    // On timeout Start marks the verdict taken itself, with ok still false, so a late Decide from
    // the thread is ignored.
    if (!state->decided.wait_for(lock, kStartLimit, [raw] { return raw->ready; })) {
      state->ready = true;
      state->error = "the session bus does not answer";
    }
    ok = state->ok;
    error = state->error;
  }
  // The service is built even on failure, so that its destructor stops and joins the thread before
  // the State is freed.
  std::unique_ptr<DBusService> service(new DBusService(std::move(state)));
  if (!ok) return nullptr;  // the destructor ends the thread
  return service;
}

DBusService::DBusService(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The loop and context are released only after the join, because the thread uses them until then.
DBusService::~DBusService() {
  Stop(state_.get());
  g_main_loop_unref(state_->loop);
  g_main_context_unref(state_->context);
}

const std::string& DBusService::BusName() const { return state_->ownedName; }

void DBusService::PropertiesChanged(std::string interface, std::vector<std::string> names) {
  Post(state_.get(), [interface = std::move(interface), names = std::move(names)](State* state) {
    EmitPropertiesChanged(state, interface, names);
  });
}

// Sinking takes over a floating parameter. The shared_ptr lets the copyable std::function share
// that one reference, which is released once the task is gone. Without a connection the signal is
// dropped.
void DBusService::EmitSignal(std::string interface, std::string name, GVariant* parameters) {
  // The task holds the parameters until it has run or is dropped with the context.
  std::shared_ptr<GVariant> owned(g_variant_ref_sink(parameters), g_variant_unref);
  Post(state_.get(), [interface = std::move(interface), name = std::move(name), owned](State* state) {
    if (state->connection != nullptr)
      g_dbus_connection_emit_signal(state->connection, nullptr, state->spec.objectPath.c_str(), interface.c_str(),
                                    name.c_str(), owned.get(), nullptr);
  });
}

}  // namespace mivo::platform
