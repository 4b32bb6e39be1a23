// The registry's keys and values in memory: one tree per hive. Names are matched without regard to
// case and kept with the case they were created with. Not thread-safe; the registry locks around it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::platform {

// The limits Windows puts on names; they also keep hostile hive files from building trees deep
// enough to exhaust the stack of the recursive walks.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;
inline constexpr size_t kMaxKeyDepth = 512;

struct RegistryValue {
  std::u16string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;

  bool operator==(const RegistryValue&) const = default;
};

class RegistryKeyNode {
 public:
  explicit RegistryKeyNode(std::u16string name = {}) : name_(std::move(name)) {}
  RegistryKeyNode(const RegistryKeyNode&) = delete;
  RegistryKeyNode& operator=(const RegistryKeyNode&) = delete;
  RegistryKeyNode(RegistryKeyNode&&) = default;
  RegistryKeyNode& operator=(RegistryKeyNode&&) = default;

  const std::u16string& Name() const { return name_; }

  // In the order they were created.
  const std::vector<RegistryValue>& Values() const { return values_; }
  const RegistryValue* FindValue(std::u16string_view name) const;
  // True when the value is new or its type or bytes differ from before.
  bool SetValue(std::u16string_view name, uint32_t type, std::span<const uint8_t> data);
  bool DeleteValue(std::u16string_view name);

  RegistryKeyNode* FindChild(std::u16string_view name);
  const RegistryKeyNode* FindChild(std::u16string_view name) const;
  RegistryKeyNode& CreateChild(std::u16string_view name, bool* created = nullptr);
  bool RemoveChild(std::u16string_view name);
  // Subkeys in the order of their names compared without regard to case.
  std::vector<const RegistryKeyNode*> Children() const;
  size_t ChildCount() const { return children_.size(); }

  // The key at `path` below this one, or null.
  RegistryKeyNode* Find(std::span<const std::u16string> path);
  const RegistryKeyNode* Find(std::span<const std::u16string> path) const;
  // Opens or creates every key along `path`; `created` tells whether the last one is new.
  RegistryKeyNode& Create(std::span<const std::u16string> path, bool* created = nullptr);

  // Same names (case included), values and subkeys, recursively.
  bool operator==(const RegistryKeyNode& other) const;

 private:
  std::vector<RegistryValue>::iterator ValueSlot(std::u16string_view name);

  std::u16string name_;
  std::vector<RegistryValue> values_;
  std::map<std::u16string, std::unique_ptr<RegistryKeyNode>> children_;  // by folded name
};

// Text that a hive file can hold between quotes: no line breaks or zero characters (they would end
// the line or the text) and no unpaired surrogates (they have no UTF-8 form).
bool IsPlainRegistryText(std::u16string_view text);
// Plain text within the Windows length limits.
bool IsValidValueName(std::u16string_view name);
bool IsValidKeyName(std::u16string_view name);  // also no backslash and not empty

// Splits "Software\Korvel\Mivo" into its key names; the empty path is the root itself. Nullopt
// when a name is empty or invalid or the path is deeper than kMaxKeyDepth.
std::optional<std::vector<std::u16string>> SplitRegistryPath(std::u16string_view path);

// Value encodings: REG_SZ is UTF-16LE with a terminating zero, REG_DWORD 4 bytes little-endian.
std::vector<uint8_t> EncodeRegistryString(std::u16string_view text);
// Every code unit of the bytes (a trailing odd byte is dropped), zeros included.
std::u16string DecodeUtf16Le(std::span<const uint8_t> bytes);
std::array<uint8_t, 4> EncodeRegistryDword(uint32_t value);
// Nullopt unless there are exactly 4 bytes.
std::optional<uint32_t> DecodeRegistryDword(std::span<const uint8_t> bytes);

}  // namespace mivo::platform
