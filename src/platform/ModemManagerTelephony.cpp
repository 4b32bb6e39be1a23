/*
 * Maps ModemManager's voice modems to line devices and their call objects to calls reported
 * through CallLines. Initialize lists the voice modems, sorted by path, so that a modem's index in
 * that list is its device number. It then initializes the lines with that count and stores the
 * list. After that, Watch subscribes to the call signals and reads the calls that already exist.
 * Each signal handler turns a ModemManager call state into a line state with LineStateOf and
 * passes it to Tell, which drops repeats and reports to lines_. The tables modems_ and calls_ and
 * the counter nextCall_ are shared with the signal handlers and guarded by mutex_. Bus round trips
 * are made outside that lock.
 */
#include "platform/ModemManagerTelephony.h"

#include <algorithm>

#include "platform/Text.h"

namespace mivo::platform {

namespace {

// kRoot is the object manager path; its managed objects are the modems that VoiceModems and Watch
// walk.
constexpr const char* kService = "org.freedesktop.ModemManager1";
constexpr const char* kRoot = "/org/freedesktop/ModemManager1";
constexpr const char* kVoice = "org.freedesktop.ModemManager1.Modem.Voice";
constexpr const char* kCall = "org.freedesktop.ModemManager1.Call";

// ModemManager's call states.
enum ModemCallState : int {
  kDialing = 1,
  kRingingOut = 2,
  kRingingIn = 3,
  kActive = 4,
  kWaiting = 6,
  kTerminated = 7,
};

// The line state a call in this state is in; 0 for states that tell the line nothing (held, unknown).
uint32_t LineStateOf(int modemState) {
  // Ringing in and waiting both map to offering, so a waiting call reaches the application as an
  // offered call.
  switch (modemState) {
    case kRingingIn:
    case kWaiting:
      return LINECALLSTATE_OFFERING;
    case kDialing:
    case kRingingOut:
      return LINECALLSTATE_DIALING;
    case kActive:
      return LINECALLSTATE_CONNECTED;
    case kTerminated:
      return LINECALLSTATE_DISCONNECTED;
    default:
      return 0;
  }
}

}  // namespace

// Only the link is kept here; the bus is asked for at Initialize, and without one the lines start
// with no devices.
ModemManagerTelephony::ModemManagerTelephony(WindowSystem& windows, DBusLink& link) : lines_(windows), link_(link) {}

// The subscriptions end first: their handlers report into the lines.
ModemManagerTelephony::~ModemManagerTelephony() { subscriptions_.clear(); }

// Each managed object is an entry {path, {interface: properties}}; only paths that carry the voice
// interface are kept. The sort is by string, so paths ending /Modem/10 and /Modem/2 become devices
// 0 and 1 in that order.
std::vector<std::string> ModemManagerTelephony::VoiceModems(DBusBus& bus) {
  std::vector<std::string> modems;
  VariantPtr objects = bus.ManagedObjects(kService, kRoot);
  // No answer from ModemManager gives an empty list, and so zero devices.
  if (!objects) return modems;
  GVariantIter iter;
  g_variant_iter_init(&iter, objects.get());
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    // '@' hands out a new reference that owned releases on each pass; the '&o' path is borrowed
    // from objects, which outlives the loop.
    VariantPtr owned(interfaces);
    VariantPtr voice(g_variant_lookup_value(interfaces, kVoice, nullptr));
    if (voice) modems.emplace_back(path);
  }
  std::sort(modems.begin(), modems.end());
  return modems;
}

uint32_t ModemManagerTelephony::Initialize(LineEventSink& sink, std::u16string_view, uint32_t options,
                                           LineAppHandle& app, uint32_t& deviceCount, uint32_t& apiVersion) {
  DBusBus* bus = link_.Bus();
  // Without a bus the lines are still initialized, with zero devices, so the application still
  // gets a handle.
  std::vector<std::string> modems = bus != nullptr ? VoiceModems(*bus) : std::vector<std::string>{};
  const uint32_t result = lines_.Initialize(sink, options, static_cast<uint32_t>(modems.size()), app);
  // On failure nothing is stored and no subscription is made.
  if (result != 0) return result;
  {
    std::lock_guard lock(mutex_);
    modems_ = std::move(modems);
  }
  // Watch runs only after modems_ is filled, because its handlers look the signalling modem up
  // there.
  if (bus != nullptr) Watch(*bus);
  deviceCount = static_cast<uint32_t>(modems_.size());
  // apiVersion is in and out: it is capped at 2.0, so a request for 3.0 gets 2.0 and a lower
  // request stays as it is.
  apiVersion = std::min(apiVersion, kTapiVersion2_0);
  return 0;
}

void ModemManagerTelephony::Watch(DBusBus& bus) {
  subscriptions_.push_back(
      bus.Subscribe(kService, kVoice, "CallAdded", nullptr, nullptr, [this, &bus](const char* modem, const char*, GVariant* p) {
        const char* call = nullptr;
        // The handler's first argument is the sending object, here the modem; the signal's only
        // argument is the call's path.
        g_variant_get(p, "(&o)", &call);
        OnCallAdded(bus, modem, call);
      }));
  subscriptions_.push_back(
      bus.Subscribe(kService, kVoice, "CallDeleted", nullptr, nullptr, [this](const char*, const char*, GVariant* p) {
        const char* call = nullptr;
        g_variant_get(p, "(&o)", &call);
        OnCallDeleted(call);
      }));
  subscriptions_.push_back(
      bus.Subscribe(kService, kCall, "StateChanged", nullptr, nullptr, [this](const char* call, const char*, GVariant* p) {
        int32_t newState = 0;
        // StateChanged carries (old state, new state, reason); only the new state is used.
        g_variant_get(p, "(iiu)", nullptr, &newState, nullptr);
        OnCallState(call, newState);
      }));
  // Calls that are there already are known from the start.
  std::vector<std::string> modems;
  {
    std::lock_guard lock(mutex_);
    // The list is copied so that the lock is not held across the bus reads below.
    modems = modems_;
  }
  for (const std::string& modem : modems) {
    VariantPtr calls = bus.Property(kService, modem.c_str(), kVoice, "Calls");
    // A modem whose Calls property is missing or not an object-path array is skipped.
    if (!calls || !g_variant_is_of_type(calls.get(), G_VARIANT_TYPE("ao"))) continue;
    GVariantIter iter;
    g_variant_iter_init(&iter, calls.get());
    const char* call = nullptr;
    while (g_variant_iter_next(&iter, "&o", &call)) OnCallAdded(bus, modem, call);
  }
}

// Properties are read before the lock is taken, so this bus round trip does not stall the other
// handlers. A missing State reads as 0, which maps to nothing, so the call is first reported on
// its next StateChanged.
void ModemManagerTelephony::OnCallAdded(DBusBus& bus, const std::string& modem, const std::string& call) {
  VariantPtr properties = bus.Properties(kService, call.c_str(), kCall);
  const int state = static_cast<int>(VariantUint(properties.get(), "State").value_or(0));
  const std::string number = VariantString(properties.get(), "Number").value_or("");
  std::lock_guard lock(mutex_);
  auto device = std::find(modems_.begin(), modems_.end(), modem);
  // Calls of a modem not in modems_, for example one that appeared after Initialize, are ignored,
  // and so are duplicates.
  if (device == modems_.end() || calls_.contains(call)) return;
  ModemCall& added = calls_[call];
  // Handles start at 1 and only grow; Shutdown does not reset the counter.
  added.handle = nextCall_++;
  added.device = static_cast<uint32_t>(device - modems_.begin());
  added.number = text::FromUtf8(number);
  if (const uint32_t lineState = LineStateOf(state)) Tell(added, lineState);
}

void ModemManagerTelephony::OnCallState(const std::string& call, int modemState) {
  std::lock_guard lock(mutex_);
  auto found = calls_.find(call);
  const uint32_t lineState = LineStateOf(modemState);
  // Calls that are not tracked, and held or unknown states, are ignored.
  if (found == calls_.end() || lineState == 0) return;
  Tell(found->second, lineState);
}

void ModemManagerTelephony::OnCallDeleted(const std::string& call) {
  std::lock_guard lock(mutex_);
  auto found = calls_.find(call);
  if (found == calls_.end()) return;
  // Removal reports disconnected unless a terminated state already did. The call is then
  // forgotten, and later signals for it are ignored.
  Tell(found->second, LINECALLSTATE_DISCONNECTED);
  calls_.erase(found);
}

void ModemManagerTelephony::Tell(ModemCall& call, uint32_t state) {
  // A call that ends is told once, also when ModemManager both terminates and removes it.
  if (state == call.reported) return;
  // Report runs with mutex_ held, because every caller holds it.
  call.reported = state;
  lines_.Report(call.device, call.handle, LINEMEDIAMODE_INTERACTIVEVOICE, state, call.number);
}

uint32_t ModemManagerTelephony::NegotiateApiVersion(LineAppHandle app, uint32_t device, uint32_t lowVersion,
                                                    uint32_t highVersion, uint32_t& version) {
  return lines_.NegotiateApiVersion(app, device, lowVersion, highVersion, version);
}

uint32_t ModemManagerTelephony::Open(LineAppHandle app, uint32_t device, LineHandle& line, uint32_t, uint32_t,
                                     uint32_t) {
  return lines_.Open(app, device, line);
}

uint32_t ModemManagerTelephony::Close(LineHandle line) { return lines_.Close(line); }

uint32_t ModemManagerTelephony::GetCallInfo(CallHandle call, std::span<uint8_t> info) {
  return lines_.GetCallInfo(call, info);
}

uint32_t ModemManagerTelephony::Shutdown(LineAppHandle app) {
  // The subscriptions go first, then the tables are emptied under the lock, and only then are the
  // lines shut down.
  subscriptions_.clear();
  {
    std::lock_guard lock(mutex_);
    calls_.clear();
    modems_.clear();
  }
  return lines_.Shutdown(app);
}

}  // namespace mivo::platform
