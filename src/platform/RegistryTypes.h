// The vocabulary shared by the registry and its users: the three roots and the value types.
#pragma once

#include <cstdint>
#include <string_view>

namespace mivo::platform {

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

inline constexpr RegistryRoot kRegistryRoots[] = {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine,
                                                  RegistryRoot::ClassesRoot};

// Value types. A value is a byte blob with one of these tags, as on Windows.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;         // UTF-16LE text, its length counting the terminating zero
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;      // 4 bytes, little-endian

// "HKEY_CURRENT_USER" and so on: the first component of key paths in hive files, and the hive's
// file name without ".reg".
constexpr std::string_view RegistryRootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
  }
  return "";
}

}  // namespace mivo::platform
