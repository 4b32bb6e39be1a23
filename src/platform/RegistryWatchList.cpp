/*
 * Keeps watches in a vector paired with increasing ids. When the registry reports a changed value
 * or a deleted key, it posts the message of each matching watch through that watch's poster. A
 * watch matches by root and by a case-insensitive comparison of every path name, then by value
 * name when it names one.
 */
#include "platform/RegistryWatchList.h"

#include <algorithm>

#include "platform/CaseFold.h"

namespace mivo::platform {

namespace {

bool Watches(const RegistryWatch& watch, RegistryRoot root, std::span<const std::u16string> keyPath) {
  // The lengths must be equal, so a watch on a parent key hears nothing about its subkeys.
  return watch.root == root && std::ranges::equal(watch.keyPath, keyPath, [](const auto& a, const auto& b) {
           return text::EqualsNoCase(a, b);
         });
}

void Post(const RegistryWatch& watch, const RegistryValue* value) {
  uint32_t number = 0;
  // A deletion, a non-DWORD value, or DWORD data that is not 4 bytes all post 0.
  if (value && value->type == REG_DWORD) number = DecodeRegistryDword(value->data).value_or(0);
  watch.poster->PostMessage(watch.window, watch.message, number, watch.userData);
}

}  // namespace

uint64_t RegistryWatchList::Add(RegistryWatch watch) {
  watches_.emplace_back(nextId_, std::move(watch));
  // Ids start at 1 and rise by one per Add.
  return nextId_++;
}

void RegistryWatchList::Remove(uint64_t id) {
  std::erase_if(watches_, [id](const auto& entry) { return entry.first == id; });
}

void RegistryWatchList::ValueChanged(RegistryRoot root, std::span<const std::u16string> keyPath,
                                     std::u16string_view valueName, const RegistryValue* value) const {
  for (const auto& [id, watch] : watches_) {
    if (!Watches(watch, root, keyPath)) continue;
    if (!watch.valueName || text::EqualsNoCase(*watch.valueName, valueName)) Post(watch, value);
  }
}

void RegistryWatchList::KeyDeleted(RegistryRoot root, std::span<const std::u16string> keyPath,
                                   const RegistryKeyNode& key) const {
  for (const auto& [id, watch] : watches_) {
    if (!Watches(watch, root, keyPath)) continue;
    // A watch on one value fires only if the deleted key held that value; a watch on any value
    // fires only if the key had values.
    bool losesValue = watch.valueName ? key.FindValue(*watch.valueName) != nullptr : !key.Values().empty();
    if (losesValue) Post(watch, nullptr);
  }
}

}  // namespace mivo::platform
