/*
 * Turns BlueZ's object tree into the Bluetooth bits and keeps the latest value under a mutex. The
 * service watch calls Refresh whenever BlueZ changes, and the constructor calls it once. Refresh
 * compares old and new bits and posts a notice for each group that changed. Number answers only
 * the one key and name pair this bridge owns.
 */
#include "platform/BluezBridge.h"

#include <cstring>

#include "platform/SystemState.h"

namespace mivo::platform {

namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kAudioSink = "0000110b-0000-1000-8000-00805f9b34fb";
constexpr const char* kHandsFree = "0000111e-0000-1000-8000-00805f9b34fb";
constexpr const char* kHeadset = "00001108-0000-1000-8000-00805f9b34fb";

bool HasUuid(GVariant* device, const char* uuid) {
  VariantPtr uuids(g_variant_lookup_value(device, "UUIDs", G_VARIANT_TYPE_STRING_ARRAY));
  if (!uuids) return false;
  GVariantIter iter;
  g_variant_iter_init(&iter, uuids.get());
  const char* each = nullptr;
  while (g_variant_iter_next(&iter, "&s", &each))
    if (g_ascii_strcasecmp(each, uuid) == 0) return true;
  return false;
}

uint32_t BitsOfObject(GVariant* interfaces) {
  uint32_t bits = 0;
  VariantPtr adapter(g_variant_lookup_value(interfaces, "org.bluez.Adapter1", G_VARIANT_TYPE_VARDICT));
  // An adapter and a device are separate objects, so a single object usually adds bits from only
  // one of these checks.
  if (adapter && VariantBool(adapter.get(), "Powered").value_or(false)) bits |= kBluetoothRadioOn;
  VariantPtr device(g_variant_lookup_value(interfaces, "org.bluez.Device1", G_VARIANT_TYPE_VARDICT));
  if (device && VariantBool(device.get(), "Connected").value_or(false)) {
    if (HasUuid(device.get(), kAudioSink)) bits |= kBluetoothAudio;
    if (HasUuid(device.get(), kHandsFree) || HasUuid(device.get(), kHeadset)) bits |= kBluetoothHandsFree;
  }
  return bits;
}

}  // namespace

uint32_t BluetoothBitsOf(GVariant* managedObjects) {
  uint32_t bits = 0;
  GVariantIter iter;
  g_variant_iter_init(&iter, managedObjects);
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", nullptr, &interfaces)) {
    // The "@" conversion hands over a new reference, which this releases at the end of each pass.
    VariantPtr owned(interfaces);
    bits |= BitsOfObject(interfaces);
  }
  return bits;
}

BluezBridge::BluezBridge(DBusBus& bus, NoticeTarget& notices) : bus_(bus), notices_(notices) {
  // Watched before the first reading: the bus applies the watch before it answers that reading, so
  // no change between the two is lost.
  watch_ = std::make_unique<ServiceWatch>(bus_, kBluez, [this] { Refresh(); });
  Refresh();
}

void BluezBridge::Refresh() {
  VariantPtr objects = bus_.ManagedObjects(kBluez, "/");
  std::optional<uint32_t> bits;
  // With BlueZ unreachable, bits stays empty and the stored value becomes empty too.
  if (objects) bits = BluetoothBitsOf(objects.get());
  std::lock_guard lock(mutex_);
  const uint32_t before = bits_.value.value_or(0);
  // When Update reports false, nothing is posted.
  if (!bits_.Update(bits)) return;
  const uint32_t after = bits.value_or(0);
  constexpr uint32_t kAudioBits = kBluetoothAudio | kBluetoothHandsFree;
  // From 0x11 to 0x01, only the audio bit differs, so the audio notice is posted with 0 and no
  // radio notice is sent.
  if ((before ^ after) & kBluetoothRadioOn) notices_.Post(kNoticeBluetooth, after);
  if ((before ^ after) & kAudioBits) notices_.Post(kNoticeBluetoothAudio, after & kAudioBits);
}

std::optional<uint32_t> BluezBridge::Number(std::u16string_view key, std::u16string_view name) {
  if (key != kHardwareStateKey || name != kBluetoothValue) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Empty until BlueZ has answered a reading.
  return bits_.value;
}

}  // namespace mivo::platform
