/*
 * Answers state reads from the running system services first and from the stored registry
 * otherwise. Only LocalMachine reads go to the bridges, and the first bridge that answers decides
 * the value. The bridges are built once, on the first read or on StartNotices, whichever comes
 * first. They all share one notice target, which StartNotices points at a poster and window and
 * which StopNotices and the destructor empty.
 */
#include "platform/LiveSystemState.h"

#include "platform/BluezBridge.h"
#include "platform/HeadsetBridge.h"
#include "platform/ModemStateBridge.h"
#include "platform/NetworkManagerBridge.h"

namespace mivo::platform {

LiveSystemState::LiveSystemState(Registry& registry, DBusLink& link, LiveSystemStateOptions options)
    : stored_(registry), link_(link), options_(std::move(options)) {}

LiveSystemState::~LiveSystemState() {
  // Emptied before the bridges are destroyed, so no poster is named while they go.
  notices_.Set(nullptr, 0);
  bridges_.clear();
}

const std::vector<std::unique_ptr<StateBridge>>& LiveSystemState::Bridges() {
  // call_once builds the list a single time even if first reads race on several threads. The three
  // D-Bus bridges are added only when the link has a bus; the headset bridge is always added last.
  std::call_once(started_, [this] {
    if (DBusBus* bus = link_.Bus()) {
      bridges_.push_back(std::make_unique<ModemStateBridge>(*bus, notices_));
      bridges_.push_back(std::make_unique<BluezBridge>(*bus, notices_));
      bridges_.push_back(std::make_unique<NetworkManagerBridge>(*bus, notices_));
    }
    bridges_.push_back(std::make_unique<HeadsetBridge>(notices_, options_.inputFolder, options_.askSoundServer));
  });
  return bridges_;
}

std::optional<uint32_t> LiveSystemState::ReadNumber(RegistryRoot root, std::u16string_view key,
                                                    std::u16string_view name) {
  // Bridges are asked in list order: modem, BlueZ, NetworkManager, then headset.
  if (root == RegistryRoot::LocalMachine)
    for (const auto& bridge : Bridges())
      if (auto value = bridge->Number(key, name)) return value;
  return stored_.ReadNumber(root, key, name);
}

std::optional<std::u16string> LiveSystemState::ReadText(RegistryRoot root, std::u16string_view key,
                                                        std::u16string_view name, size_t capacity) {
  if (root == RegistryRoot::LocalMachine) {
    for (const auto& bridge : Bridges()) {
      if (auto text = bridge->Text(key, name)) {
        // A bridge's text needs room to spare: with capacity 8, a text of 8 characters gives no
        // value, and the registry is not asked either.
        if (text->size() >= capacity) return std::nullopt;
        return text;
      }
    }
  }
  return stored_.ReadText(root, key, name, capacity);
}

bool LiveSystemState::KeyExists(RegistryRoot root, std::u16string_view key) { return stored_.KeyExists(root, key); }

void LiveSystemState::StartNotices(MessagePoster& poster, WindowHandle window) {
  // Makes sure the bridges exist before the window is named, so their changes have a target from
  // then on.
  Bridges();
  notices_.Set(&poster, window);
}

void LiveSystemState::StopNotices() { notices_.Set(nullptr, 0); }

}  // namespace mivo::platform
