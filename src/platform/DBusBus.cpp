/*
 * Wraps a GDBus connection whose signals are dispatched on a private GMainContext, run by a thread
 * of its own. Method calls are synchronous and run on the calling thread. Subscribing and
 * unsubscribing go through RunOnBusThread, so handlers are attached to, and run on, the bus
 * thread. DBusSubscription owns one subscription id and cancels it when destroyed or reset.
 * DBusLink connects on first use and tries only once. The Variant readers take typed values out of
 * a{sv} dictionaries and give nullopt for missing keys or other types.
 */
#include "platform/DBusBus.h"

#include <gio/gunixfdlist.h>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace mivo::platform {

namespace {

VariantPtr Lookup(GVariant* dictionary, const char* key) {
  // A null or non-dictionary argument gives null instead of reaching g_variant_lookup_value. No
  // expected type is passed, so the readers check the type themselves.
  if (dictionary == nullptr || !g_variant_is_of_type(dictionary, G_VARIANT_TYPE_VARDICT)) return nullptr;
  return VariantPtr(g_variant_lookup_value(dictionary, key, nullptr));
}

void CallHandler(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* member,
                 GVariant* parameters, gpointer data) {
  (*static_cast<DBusSignalHandler*>(data))(path, member, parameters);
}

// GDBus calls this when the subscription ends, freeing the handler that Subscribe allocated.
void DeleteHandler(gpointer data) { delete static_cast<DBusSignalHandler*>(data); }

}  // namespace

// ---- DBusSubscription ----

DBusSubscription::DBusSubscription(DBusSubscription&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)), id_(std::exchange(other.id_, 0)) {}

DBusSubscription& DBusSubscription::operator=(DBusSubscription&& other) noexcept {
  if (this != &other) {
    // The current subscription is cancelled before the other's is taken over. The other is left
    // empty, so its destructor does nothing.
    Reset();
    bus_ = std::exchange(other.bus_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void DBusSubscription::Reset() {
  // An id of 0 means nothing is subscribed.
  if (bus_ != nullptr && id_ != 0) bus_->Unsubscribe(id_);
  bus_ = nullptr;
  id_ = 0;
}

// ---- DBusBus ----

std::unique_ptr<DBusBus> DBusBus::Connect(const std::string& address, std::string& error) {
  GError* failure = nullptr;
  GCharPtr systemAddress;
  const char* target = address.c_str();
  if (address.empty()) {
    // The system bus address is looked up here; on failure target becomes null and failure may be
    // set.
    systemAddress.reset(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &failure));
    target = systemAddress.get();
  }
  GDBusConnection* connection = nullptr;
  if (target != nullptr) {
    // A private connection: it closes with this object, and a bus that goes away ends nothing else.
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    connection = g_dbus_connection_new_for_address_sync(target, flags, nullptr, nullptr, &failure);
  }
  if (connection == nullptr) {
    GErrorPtr owned(failure);
    // "no bus address" covers a null address that came without a GError.
    error = owned ? owned->message : "no bus address";
    return nullptr;
  }
  // Without this, the connection closing (the bus going away) would end the process.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  return std::unique_ptr<DBusBus>(new DBusBus(connection, g_main_context_new()));
}

DBusBus::DBusBus(GDBusConnection* connection, GMainContext* context)
    : connection_(connection), context_(context), thread_([this] { Loop(); }) {}

DBusBus::~DBusBus() {
  // The flag is set before the wakeup, so the blocking iteration returns and the loop sees it.
  quit_.store(true);
  g_main_context_wakeup(context_);
  thread_.join();
  // The connection is closed and released only after the thread has ended, so no handler runs
  // after this point.
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
  g_main_context_unref(context_);
}

void DBusBus::Loop() {
  // Making context_ this thread's default is what makes subscriptions created here dispatch their
  // signals in context_.
  g_main_context_push_thread_default(context_);
  while (!quit_.load()) g_main_context_iteration(context_, TRUE);
  // What the last unsubscriptions scheduled (their handlers' release) still runs.
  while (g_main_context_iteration(context_, FALSE)) {
  }
  g_main_context_pop_thread_default(context_);
}

void DBusBus::RunOnBusThread(const std::function<void()>& work) {
  // Running inline on the bus thread keeps it from waiting for work that only it could run.
  if (std::this_thread::get_id() == thread_.get_id()) {
    work();
    return;
  }
  struct Job {
    const std::function<void()>* work;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
  } job{&work, {}, {}, false};
  g_main_context_invoke(
      context_,
      [](gpointer data) -> gboolean {
        auto* job = static_cast<Job*>(data);
        (*job->work)();
        // finished is set under the mutex, so the waiter cannot miss the notification.
        std::lock_guard lock(job->mutex);
        job->finished = true;
        job->done.notify_one();
        return G_SOURCE_REMOVE;
      },
      &job);
  std::unique_lock lock(job.mutex);
  job.done.wait(lock, [&job] { return job.finished; });
}

VariantPtr DBusBus::Call(const char* service, const char* path, const char* interface, const char* method,
                         GVariant* parameters, const char* replyType, int timeoutMs) {
  GError* failure = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(connection_, service, path, interface, method, parameters,
                                                replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &failure);
  // The error is released here, so callers see only a null reply.
  GErrorPtr owned(failure);
  return VariantPtr(reply);
}

int DBusBus::CallForFile(const char* service, const char* path, const char* interface, const char* method,
                         GVariant* parameters, int timeoutMs) {
  GError* failure = nullptr;
  GUnixFDList* files = nullptr;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      connection_, service, path, interface, method, parameters, G_VARIANT_TYPE("(h)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &files, nullptr, &failure);
  GErrorPtr owned(failure);
  VariantPtr answer(reply);
  int file = -1;
  // The reply can come without a file list; then -1 is returned.
  if (answer && files != nullptr) {
    gint32 index = -1;
    g_variant_get(answer.get(), "(h)", &index);
    file = g_unix_fd_list_get(files, index, nullptr);  // a duplicate: ours to close
  }
  if (files != nullptr) g_object_unref(files);
  return file;
}

VariantPtr DBusBus::Property(const char* service, const char* path, const char* interface, const char* name) {
  // Properties.Get answers (v); the boxed value is taken out below.
  VariantPtr reply = Call(service, path, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", interface, name),
                          "(v)");
  if (!reply) return nullptr;
  GVariant* value = nullptr;
  // "(v)" hands back a new reference, which VariantPtr then owns.
  g_variant_get(reply.get(), "(v)", &value);
  return VariantPtr(value);
}

VariantPtr DBusBus::Properties(const char* service, const char* path, const char* interface) {
  VariantPtr reply = Call(service, path, "org.freedesktop.DBus.Properties", "GetAll", g_variant_new("(s)", interface),
                          "(a{sv})");
  // Child 0 of the (a{sv}) tuple is the dictionary itself.
  return reply ? VariantPtr(g_variant_get_child_value(reply.get(), 0)) : nullptr;
}

VariantPtr DBusBus::ManagedObjects(const char* service, const char* path) {
  VariantPtr reply = Call(service, path, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr,
                          "(a{oa{sa{sv}}})");
  // Child 0 of the tuple is the a{oa{sa{sv}}} dictionary.
  return reply ? VariantPtr(g_variant_get_child_value(reply.get(), 0)) : nullptr;
}

bool DBusBus::HasOwner(const char* service) {
  VariantPtr reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                          g_variant_new("(s)", service), "(b)");
  gboolean has = FALSE;
  // A failed call leaves has FALSE, so an unreachable bus reads as "no owner".
  if (reply) g_variant_get(reply.get(), "(b)", &has);
  return has != FALSE;
}

DBusSubscription DBusBus::Subscribe(const char* service, const char* interface, const char* member, const char* path,
                                    const char* arg0, DBusSignalHandler handler) {
  unsigned id = 0;
  // The handler is copied to the heap. From the subscription on, GDBus holds it and frees it
  // through DeleteHandler.
  auto* held = new DBusSignalHandler(std::move(handler));
  // Subscribed on the bus's thread: that is where the handler then runs.
  RunOnBusThread([&] {
    id = g_dbus_connection_signal_subscribe(connection_, service, interface, member, path, arg0,
                                            G_DBUS_SIGNAL_FLAGS_NONE, CallHandler, held, DeleteHandler);
  });
  return DBusSubscription(*this, id);
}

DBusSubscription DBusBus::WatchOwner(const char* service, std::function<void(bool present)> handler) {
  // arg0 set to the service name limits NameOwnerChanged to that name. Its parameters are (name,
  // old owner, new owner), and an empty new owner means the name was lost.
  return Subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
                   service, [handler = std::move(handler)](const char*, const char*, GVariant* parameters) {
                     const char* newOwner = nullptr;
                     // &s borrows the strings without copying; the nulls skip the first two.
                     g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
                     handler(newOwner != nullptr && *newOwner != '\0');
                   });
}

void DBusBus::Unsubscribe(unsigned id) {
  // Unsubscribing on the bus thread means it cannot happen while that thread is inside one of this
  // subscription's handlers.
  RunOnBusThread([&] { g_dbus_connection_signal_unsubscribe(connection_, id); });
}

// ---- DBusLink ----

DBusBus* DBusLink::Bus() {
  // One attempt only. A failure leaves bus_ null for good, and its error text is dropped.
  std::call_once(tried_, [this] {
    std::string ignored;
    bus_ = DBusBus::Connect(address_, ignored);
  });
  return bus_.get();
}

// ---- Variant readers ----

std::optional<bool> VariantBool(GVariant* dictionary, const char* key) {
  VariantPtr value = Lookup(dictionary, key);
  if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
  return g_variant_get_boolean(value.get()) != FALSE;
}

std::optional<uint32_t> VariantUint(GVariant* dictionary, const char* key) {
  VariantPtr value = Lookup(dictionary, key);
  if (!value) return std::nullopt;
  GVariant* v = value.get();
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
  // Other integer types are accepted too. A negative int32 wraps, so -1 reads as 4294967295.
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return static_cast<uint32_t>(g_variant_get_int32(v));
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_BYTE)) return g_variant_get_byte(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT16)) return g_variant_get_uint16(v);
  // ModemManager's signal quality: (u quality, b recent)
  if (g_variant_is_of_type(v, G_VARIANT_TYPE("(ub)"))) {
    uint32_t quality = 0;
    g_variant_get(v, "(ub)", &quality, nullptr);
    return quality;
  }
  return std::nullopt;
}

std::optional<double> VariantDouble(GVariant* dictionary, const char* key) {
  VariantPtr value = Lookup(dictionary, key);
  if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_DOUBLE)) return std::nullopt;
  return g_variant_get_double(value.get());
}

std::optional<std::string> VariantString(GVariant* dictionary, const char* key) {
  VariantPtr value = Lookup(dictionary, key);
  // Object paths are read as strings as well.
  if (!value || !(g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING) ||
                  g_variant_is_of_type(value.get(), G_VARIANT_TYPE_OBJECT_PATH)))
    return std::nullopt;
  return std::string(g_variant_get_string(value.get(), nullptr));
}

}  // namespace mivo::platform
