/*
 * Serves each state read straight from the registry: every call opens the key afresh, so nothing
 * is cached between calls.
 */
#include "platform/StoredSystemState.h"

namespace mivo::platform {

std::optional<uint32_t> StoredSystemState::ReadNumber(RegistryRoot root, std::u16string_view key,
                                                      std::u16string_view name) {
  RegistryKey opened = registry_.OpenKey(root, key);
  uint32_t value = 0;
  // A key that will not open and a value that will not read both give nullopt, so callers cannot
  // tell the two apart.
  if (!opened || opened.ReadDword(name, value) != ERROR_SUCCESS) return std::nullopt;
  return value;
}

std::optional<std::u16string> StoredSystemState::ReadText(RegistryRoot root, std::u16string_view key,
                                                          std::u16string_view name, size_t capacity) {
  RegistryKey opened = registry_.OpenKey(root, key);
  std::u16string text;
  if (!opened || opened.ReadString(name, text, capacity) != ERROR_SUCCESS) return std::nullopt;
  return text;
}

bool StoredSystemState::KeyExists(RegistryRoot root, std::u16string_view key) {
  return registry_.OpenKey(root, key).IsOpen();
}

}  // namespace mivo::platform
