// The device's registry: keys under three roots holding typed values, kept in one ".reg" text file
// per hive in the registry folder. Shaped after the Win32 calls the program makes: results are
// Win32 error numbers (0 on success), values are byte blobs with a type, and key and value names
// are matched without regard to case but kept with the case they were created with. Several
// threads may use the registry at once, each through its own key handles (or shared ones through
// their const calls).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/Message.h"
#include "platform/RegistryTypes.h"
#include "platform/Win32Error.h"

namespace mivo::platform {

class RegistryStore;

// An open key. Movable, not copyable; closing it (or destroying it) does not write anything.
// Calls on a closed key, or after the Registry is gone, return ERROR_INVALID_HANDLE; calls on a key
// deleted since it was opened return ERROR_KEY_DELETED (until a key of that path is created again).
class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(RegistryKey&& other) noexcept;
  RegistryKey& operator=(RegistryKey&& other) noexcept;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  bool IsOpen() const { return error_ == ERROR_SUCCESS; }
  explicit operator bool() const { return IsOpen(); }
  // Why opening failed; ERROR_SUCCESS while open, ERROR_INVALID_HANDLE once closed.
  long Error() const { return error_; }

  // As RegQueryValueEx: with a null buffer, *byteSize receives the size. When *byteSize is smaller
  // than the value, ERROR_MORE_DATA and the needed size (the buffer is left alone). A missing value
  // is ERROR_FILE_NOT_FOUND. `type` and `byteSize` may be null when not wanted (not `byteSize`
  // with a buffer).
  long QueryValue(std::u16string_view name, uint32_t* type, void* buffer, uint32_t* byteSize) const;
  // A REG_DWORD of exactly 4 bytes; another type is ERROR_UNSUPPORTED_TYPE, another size
  // ERROR_INVALID_DATA.
  long ReadDword(std::u16string_view name, uint32_t& value) const;
  // A REG_SZ (or REG_EXPAND_SZ) up to its first zero. `capacity` counts characters with the
  // terminator, as the caller's buffer would; a longer text is ERROR_MORE_DATA, never cut short.
  long ReadString(std::u16string_view name, std::u16string& text, size_t capacity = SIZE_MAX) const;
  // A REG_BINARY of any length.
  long ReadBinary(std::u16string_view name, std::vector<uint8_t>& bytes) const;

  // Creates or replaces a value. The bytes are stored as given: a REG_SZ should count its
  // terminating zero, as SetString does.
  long SetValue(std::u16string_view name, uint32_t type, std::span<const uint8_t> bytes);
  long SetDword(std::u16string_view name, uint32_t value);
  long SetString(std::u16string_view name, std::u16string_view text);
  long SetBinary(std::u16string_view name, std::span<const uint8_t> bytes);
  long DeleteValue(std::u16string_view name);

  // As RegEnumKeyEx: subkey names in the order of their names compared without regard to case;
  // ERROR_NO_MORE_ITEMS past the last.
  long EnumSubKey(uint32_t index, std::u16string& name) const;
  long SubKeyNames(std::vector<std::u16string>& names) const;

  // Writes the whole hive this key belongs to, atomically, if it changed; inside a RegistryTurn of
  // this thread, when the turn ends.
  long Flush();
  void Close();

 private:
  friend class Registry;
  RegistryKey(std::weak_ptr<RegistryStore> store, RegistryRoot root, std::vector<std::u16string> path, long error);
  std::shared_ptr<RegistryStore> Store() const;
  long GetValue(std::u16string_view name, uint32_t type, std::vector<uint8_t>& bytes) const;

  std::weak_ptr<RegistryStore> store_;
  RegistryRoot root_ = RegistryRoot::CurrentUser;
  std::vector<std::u16string> path_;
  long error_ = ERROR_INVALID_HANDLE;
};

// A change notification: while it lives, each change of the watched values posts its message.
// Destroying it (or Stop) ends the posts before it returns.
class RegistryNotification {
 public:
  RegistryNotification() = default;
  RegistryNotification(RegistryNotification&& other) noexcept;
  RegistryNotification& operator=(RegistryNotification&& other) noexcept;
  RegistryNotification(const RegistryNotification&) = delete;
  RegistryNotification& operator=(const RegistryNotification&) = delete;
  ~RegistryNotification();

  bool IsActive() const { return id_ != 0; }
  void Stop();

 private:
  friend class Registry;
  RegistryNotification(std::weak_ptr<RegistryStore> store, uint64_t id) : store_(std::move(store)), id_(id) {}

  std::weak_ptr<RegistryStore> store_;
  uint64_t id_ = 0;
};

class Registry;

// One turn of the message loop (a message handled, the window's creation or destruction). While it
// lives, the flushes made on the thread that opened it only note their hive; when it ends, each
// noted hive is written once, atomically, as a flush would have written it. So a turn that changes
// several settings costs one write, and nothing flushed is left unwritten between turns. Turns may
// nest (a message sent while another is handled); the outermost one writes.
class RegistryTurn {
 public:
  explicit RegistryTurn(Registry& registry);
  ~RegistryTurn();
  RegistryTurn(const RegistryTurn&) = delete;
  RegistryTurn& operator=(const RegistryTurn&) = delete;

 private:
  std::shared_ptr<RegistryStore> store_;
};

class Registry {
 public:
  // Loads the hives "HKEY_CURRENT_USER.reg", "HKEY_LOCAL_MACHINE.reg" and "HKEY_CLASSES_ROOT.reg"
  // from `folder` (created when first written). Lines of a hive that cannot be read are reported
  // to `diagnostics`, which must outlive the registry.
  Registry(std::filesystem::path folder, const Diagnostics& diagnostics);
  // Writes the hives that changed since they were last flushed.
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Opens the key, creating it and the keys above it when absent. The empty path is the root.
  RegistryKey CreateKey(RegistryRoot root, std::u16string_view path, bool* created = nullptr);
  // ERROR_FILE_NOT_FOUND (in the key's Error) when absent.
  RegistryKey OpenKey(RegistryRoot root, std::u16string_view path);
  // Deletes the key with all its subkeys and values.
  long DeleteKey(RegistryRoot root, std::u16string_view path);
  // As RegistryKey::Flush.
  long Flush(RegistryRoot root);
  // Writes the hive as it stands in memory, changed or not, waiting at most `patience` for another
  // thread that holds the registry (ERROR_BUSY then): for a process that must end at once.
  long WriteNow(RegistryRoot root, std::chrono::milliseconds patience);

  // Posts `message` to `window` through `poster` whenever a value of the key changes: created,
  // given other bytes or another type, or deleted (also with its key). With a value name, only
  // that value counts. wParam is the new number when the value is a REG_DWORD (0 otherwise or when
  // deleted); lParam is `userData`. The key need not exist yet. `poster` must outlive the
  // notification; it is called under the registry's lock and must not call back into it.
  RegistryNotification NotifyOnChange(RegistryRoot root, std::u16string_view keyPath,
                                      std::optional<std::u16string_view> valueName, MessagePoster& poster,
                                      WindowHandle window, uint32_t message, intptr_t userData = 0);

 private:
  friend class RegistryTurn;
  std::shared_ptr<RegistryStore> store_;
};

}  // namespace mivo::platform
