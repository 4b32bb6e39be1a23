/*
 * Implements key handles, change notifications and message-loop turns as thin wrappers over one
 * RegistryStore that the Registry owns through a shared_ptr. Keys and notifications keep only
 * weak_ptrs to it, so once every shared_ptr to the store is gone their calls return
 * ERROR_INVALID_HANDLE (keys) or do nothing (notifications). Each key call locks the store and
 * forwards the key's root, its split path and the value name, then returns the store's Win32 error
 * number unchanged. Paths are split by SplitRegistryPath before they reach the store, and a path
 * that does not split gives ERROR_BAD_PATHNAME. Value reads go through GetValue, which checks the
 * stored type before handing out the bytes.
 */
#include "platform/Registry.h"

#include <cstring>
#include <limits>
#include <utility>

#include "platform/RegistryStore.h"
#include "platform/RegistryTree.h"

namespace mivo::platform {

RegistryKey::RegistryKey(std::weak_ptr<RegistryStore> store, RegistryRoot root, std::vector<std::u16string> path,
                         long error)
    : store_(std::move(store)), root_(root), path_(std::move(path)), error_(error) {}

// The moved-from key is left closed (ERROR_INVALID_HANDLE), so its IsOpen is false and its Store
// returns null.
RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : store_(std::move(other.store_)),
      root_(other.root_),
      path_(std::move(other.path_)),
      error_(std::exchange(other.error_, ERROR_INVALID_HANDLE)) {}

// As with the move constructor, the source is left closed.
RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
  store_ = std::move(other.store_);
  root_ = other.root_;
  path_ = std::move(other.path_);
  error_ = std::exchange(other.error_, ERROR_INVALID_HANDLE);
  return *this;
}

// A key whose opening failed, or that was closed, gets null even while the store is alive.
std::shared_ptr<RegistryStore> RegistryKey::Store() const { return IsOpen() ? store_.lock() : nullptr; }

long RegistryKey::QueryValue(std::u16string_view name, uint32_t* type, void* buffer, uint32_t* byteSize) const {
  // A buffer without a size could not be bounds-checked.
  if (buffer && !byteSize) return ERROR_INVALID_PARAMETER;
  auto store = Store();
  if (!store) return ERROR_INVALID_HANDLE;
  RegistryValue value;
  if (long error = store->GetValue(root_, path_, name, value)) return error;
  if (type) *type = value.type;
  // Only the type was asked for.
  if (!byteSize) return ERROR_SUCCESS;
  // Example: a 6-byte value with *byteSize 4 and a buffer sets *byteSize to 6 and returns
  // ERROR_MORE_DATA, leaving the buffer untouched.
  uint32_t capacity = *byteSize;
  *byteSize = static_cast<uint32_t>(value.data.size());
  if (!buffer) return ERROR_SUCCESS;
  if (capacity < value.data.size()) return ERROR_MORE_DATA;
  // An empty vector's data() may be null, and memcpy with a null pointer is undefined even for
  // zero bytes.
  if (!value.data.empty()) std::memcpy(buffer, value.data.data(), value.data.size());
  return ERROR_SUCCESS;
}

long RegistryKey::GetValue(std::u16string_view name, uint32_t type, std::vector<uint8_t>& bytes) const {
  auto store = Store();
  if (!store) return ERROR_INVALID_HANDLE;
  RegistryValue value;
  if (long error = store->GetValue(root_, path_, name, value)) return error;
  // REG_EXPAND_SZ is accepted when REG_SZ is asked for, so ReadString reads both; any other
  // mismatch is refused.
  bool stringWanted = type == REG_SZ && value.type == REG_EXPAND_SZ;
  if (value.type != type && !stringWanted) return ERROR_UNSUPPORTED_TYPE;
  bytes = std::move(value.data);
  return ERROR_SUCCESS;
}

long RegistryKey::ReadDword(std::u16string_view name, uint32_t& value) const {
  std::vector<uint8_t> bytes;
  if (long error = GetValue(name, REG_DWORD, bytes)) return error;
  auto number = DecodeRegistryDword(bytes);
  // Bytes that DecodeRegistryDword rejects give ERROR_INVALID_DATA.
  if (!number) return ERROR_INVALID_DATA;
  value = *number;
  return ERROR_SUCCESS;
}

long RegistryKey::ReadString(std::u16string_view name, std::u16string& text, size_t capacity) const {
  std::vector<uint8_t> bytes;
  if (long error = GetValue(name, REG_SZ, bytes)) return error;
  std::u16string stored = DecodeUtf16Le(bytes);
  // find gives npos when there is no zero, and min then keeps the whole text; bytes for "ab\0c"
  // give "ab".
  stored.resize(std::min(stored.size(), stored.find(u'\0')));
  // Capacity counts the terminator: a 5-character text needs a capacity of 6, and capacity 5 gives
  // ERROR_MORE_DATA.
  if (stored.size() >= capacity) return ERROR_MORE_DATA;
  text = std::move(stored);
  return ERROR_SUCCESS;
}

long RegistryKey::ReadBinary(std::u16string_view name, std::vector<uint8_t>& bytes) const {
  return GetValue(name, REG_BINARY, bytes);
}

long RegistryKey::SetValue(std::u16string_view name, uint32_t type, std::span<const uint8_t> bytes) {
  // The limit keeps every stored size representable in the uint32_t that QueryValue reports.
  if (!IsValidValueName(name) || bytes.size() > std::numeric_limits<uint32_t>::max()) return ERROR_INVALID_PARAMETER;
  auto store = Store();
  if (!store) return ERROR_INVALID_HANDLE;
  return store->SetValue(root_, path_, name, type, bytes);
}

long RegistryKey::SetDword(std::u16string_view name, uint32_t value) {
  return SetValue(name, REG_DWORD, EncodeRegistryDword(value));
}

long RegistryKey::SetString(std::u16string_view name, std::u16string_view text) {
  return SetValue(name, REG_SZ, EncodeRegistryString(text));
}

long RegistryKey::SetBinary(std::u16string_view name, std::span<const uint8_t> bytes) {
  return SetValue(name, REG_BINARY, bytes);
}

long RegistryKey::DeleteValue(std::u16string_view name) {
  auto store = Store();
  if (!store) return ERROR_INVALID_HANDLE;
  return store->DeleteValue(root_, path_, name);
}

// The names are fetched again on each call, so an index refers to the subkeys as they stand at
// that call.
long RegistryKey::EnumSubKey(uint32_t index, std::u16string& name) const {
  std::vector<std::u16string> names;
  if (long error = SubKeyNames(names)) return error;
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  name = std::move(names[index]);
  return ERROR_SUCCESS;
}

long RegistryKey::SubKeyNames(std::vector<std::u16string>& names) const {
  auto store = Store();
  if (!store) return ERROR_INVALID_HANDLE;
  return store->SubKeyNames(root_, path_, names);
}

long RegistryKey::Flush() {
  auto store = Store();
  if (!store) return ERROR_INVALID_HANDLE;
  return store->Flush(root_);
}

// Move-assigning a default key drops the store and path and leaves the error at
// ERROR_INVALID_HANDLE.
void RegistryKey::Close() { *this = RegistryKey(); }

RegistryNotification::RegistryNotification(RegistryNotification&& other) noexcept
    : store_(std::move(other.store_)), id_(std::exchange(other.id_, 0)) {}

RegistryNotification& RegistryNotification::operator=(RegistryNotification&& other) noexcept {
  if (this != &other) {
    // The current watch is removed first so it stops posting before this object takes over the
    // other's watch.
    Stop();
    store_ = std::move(other.store_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

RegistryNotification::~RegistryNotification() { Stop(); }

void RegistryNotification::Stop() {
  // When the store is gone there is nothing left to remove the watch from.
  if (auto store = store_.lock(); store && id_ != 0) store->RemoveWatch(id_);
  store_.reset();
  id_ = 0;
}

// The shared_ptr keeps the store alive until EndTurn, so each BeginTurn is matched by an EndTurn
// on the same store.
RegistryTurn::RegistryTurn(Registry& registry) : store_(registry.store_) { store_->BeginTurn(); }

RegistryTurn::~RegistryTurn() { store_->EndTurn(); }

Registry::Registry(std::filesystem::path folder, const Diagnostics& diagnostics)
    : store_(std::make_shared<RegistryStore>(std::move(folder), diagnostics)) {}

Registry::~Registry() { store_->FlushChanged(); }

RegistryKey Registry::CreateKey(RegistryRoot root, std::u16string_view path, bool* created) {
  auto names = SplitRegistryPath(path);
  // The key has no store and carries ERROR_BAD_PATHNAME, so it is not open.
  if (!names) return RegistryKey({}, root, {}, ERROR_BAD_PATHNAME);
  long error = store_->CreateKey(root, *names, created);
  // The key carries whatever error the store returned; only ERROR_SUCCESS makes it open.
  return RegistryKey(store_, root, std::move(*names), error);
}

RegistryKey Registry::OpenKey(RegistryRoot root, std::u16string_view path) {
  auto names = SplitRegistryPath(path);
  if (!names) return RegistryKey({}, root, {}, ERROR_BAD_PATHNAME);
  long error = store_->OpenKey(root, *names);
  return RegistryKey(store_, root, std::move(*names), error);
}

long Registry::DeleteKey(RegistryRoot root, std::u16string_view path) {
  auto names = SplitRegistryPath(path);
  if (!names) return ERROR_BAD_PATHNAME;
  return store_->DeleteKey(root, *names);
}

long Registry::Flush(RegistryRoot root) { return store_->Flush(root); }

long Registry::WriteNow(RegistryRoot root, std::chrono::milliseconds patience) {
  return store_->WriteNow(root, patience);
}

RegistryNotification Registry::NotifyOnChange(RegistryRoot root, std::u16string_view keyPath,
                                              std::optional<std::u16string_view> valueName, MessagePoster& poster,
                                              WindowHandle window, uint32_t message, intptr_t userData) {
  auto names = SplitRegistryPath(keyPath);
  // A bad path or value name gives a default notification with id 0, which is inactive.
  if (!names || (valueName && !IsValidValueName(*valueName))) return {};
  // The valueName slot starts empty, meaning any value of the key counts; it is filled on the next
  // line with an owning copy of the view.
  RegistryWatch watch{root, std::move(*names), std::nullopt, &poster, window, message, userData};
  if (valueName) watch.valueName.emplace(*valueName);
  return RegistryNotification(store_, store_->AddWatch(std::move(watch)));
}

}  // namespace mivo::platform
