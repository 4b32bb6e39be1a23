/*
 * Implements the in-memory hive tree and the helpers that check names and convert value bytes.
 * Each node owns its subkeys in a map keyed by the lower-cased name, so lookups ignore case while
 * each node keeps the name it was created with. Values sit in a vector in creation order and are
 * matched case-insensitively by a linear scan. Path lookups and creation walk the child maps one
 * name at a time. The encoders and decoders fix the little-endian byte forms of REG_SZ and
 * REG_DWORD data.
 */
#include "platform/RegistryTree.h"

#include <algorithm>

#include "platform/CaseFold.h"

namespace mivo::platform {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A high surrogate followed by a low one is a pair and is skipped as one; any other surrogate is
// unpaired. D83D DE00 passes; DE00 alone, or D83D at the end, fails.
bool HasUnpairedSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsPlainRegistryText(std::u16string_view text) {
  // Zero, CR and LF reject the text before the surrogate scan runs.
  for (char16_t c : text)
    if (c == u'\0' || c == u'\r' || c == u'\n') return false;
  return !HasUnpairedSurrogate(text);
}

bool IsValidValueName(std::u16string_view name) {
  // An empty value name passes here, unlike a key name.
  return name.size() <= kMaxValueNameLength && IsPlainRegistryText(name);
}

bool IsValidKeyName(std::u16string_view name) {
  // A backslash is excluded because it separates the names of a path.
  return !name.empty() && name.size() <= kMaxKeyNameLength && name.find(u'\\') == std::u16string_view::npos &&
         IsPlainRegistryText(name);
}

std::optional<std::vector<std::u16string>> SplitRegistryPath(std::u16string_view path) {
  std::vector<std::u16string> names;
  // No names: the path of the hive's root itself.
  if (path.empty()) return names;
  size_t start = 0;
  while (true) {
    // The last name has no backslash after it, so npos is clamped to the end. For "A\B": end 1
    // gives "A", start 2; end 3 gives "B" and returns. "A\" ends with an empty name, which is
    // rejected.
    size_t end = std::min(path.find(u'\\', start), path.size());
    std::u16string_view name = path.substr(start, end - start);
    // Checked before adding, so at most kMaxKeyDepth names are accepted; one more rejects the
    // whole path.
    if (!IsValidKeyName(name) || names.size() == kMaxKeyDepth) return std::nullopt;
    names.emplace_back(name);
    if (end == path.size()) return names;
    start = end + 1;
  }
}

std::vector<uint8_t> EncodeRegistryString(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    // Low byte first: u"A" becomes 41 00, then the terminator 00 00.
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

std::u16string DecodeUtf16Le(std::span<const uint8_t> bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // The bound i + 1 stops before a lone trailing byte: 41 00 42 gives "A".
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  return text;
}

std::array<uint8_t, 4> EncodeRegistryDword(uint32_t value) {
  // 0x12345678 becomes 78 56 34 12.
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

std::optional<uint32_t> DecodeRegistryDword(std::span<const uint8_t> bytes) {
  if (bytes.size() != 4) return std::nullopt;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::vector<RegistryValue>::iterator RegistryKeyNode::ValueSlot(std::u16string_view name) {
  // The first value whose name matches without regard to case.
  return std::ranges::find_if(values_, [&](const RegistryValue& v) { return text::EqualsNoCase(v.name, name); });
}

const RegistryValue* RegistryKeyNode::FindValue(std::u16string_view name) const {
  // Reuses the non-const lookup; nothing is modified through it.
  auto found = const_cast<RegistryKeyNode*>(this)->ValueSlot(name);
  return found == values_.end() ? nullptr : &*found;
}

bool RegistryKeyNode::SetValue(std::u16string_view name, uint32_t type, std::span<const uint8_t> data) {
  auto existing = ValueSlot(name);
  if (existing == values_.end()) {
    // Appended, keeping creation order, with the name's case as given.
    values_.push_back(RegistryValue{std::u16string(name), type, {data.begin(), data.end()}});
    return true;
  }
  // Identical type and bytes report no change, so callers count none.
  if (existing->type == type && std::ranges::equal(existing->data, data)) return false;
  // An existing value keeps its original name case; only type and data are replaced.
  existing->type = type;
  existing->data.assign(data.begin(), data.end());
  return true;
}

bool RegistryKeyNode::DeleteValue(std::u16string_view name) {
  return std::erase_if(values_, [&](const RegistryValue& v) { return text::EqualsNoCase(v.name, name); }) != 0;
}

RegistryKeyNode* RegistryKeyNode::FindChild(std::u16string_view name) {
  // Folded, so "Foo" and "FOO" reach the same child.
  auto found = children_.find(text::ToLower(name));
  return found == children_.end() ? nullptr : found->second.get();
}

const RegistryKeyNode* RegistryKeyNode::FindChild(std::u16string_view name) const {
  return const_cast<RegistryKeyNode*>(this)->FindChild(name);
}

RegistryKeyNode& RegistryKeyNode::CreateChild(std::u16string_view name, bool* created) {
  // An empty slot is inserted only when the folded name is absent; an existing child keeps its
  // name and subtree.
  auto [slot, inserted] = children_.try_emplace(text::ToLower(name));
  if (inserted) slot->second = std::make_unique<RegistryKeyNode>(std::u16string(name));
  if (created) *created = inserted;
  return *slot->second;
}

bool RegistryKeyNode::RemoveChild(std::u16string_view name) { return children_.erase(text::ToLower(name)) != 0; }

std::vector<const RegistryKeyNode*> RegistryKeyNode::Children() const {
  std::vector<const RegistryKeyNode*> children;
  children.reserve(children_.size());
  // The map's order of folded names gives the case-insensitive ordering of subkeys.
  for (const auto& [folded, child] : children_) children.push_back(child.get());
  return children;
}

RegistryKeyNode* RegistryKeyNode::Find(std::span<const std::u16string> path) {
  // An empty path returns this node.
  RegistryKeyNode* node = this;
  for (const auto& name : path) {
    node = node->FindChild(name);
    if (!node) return nullptr;
  }
  return node;
}

const RegistryKeyNode* RegistryKeyNode::Find(std::span<const std::u16string> path) const {
  return const_cast<RegistryKeyNode*>(this)->Find(path);
}

RegistryKeyNode& RegistryKeyNode::Create(std::span<const std::u16string> path, bool* created) {
  RegistryKeyNode* node = this;
  bool last = false;
  // `last` is overwritten at each step, so only the final key's newness reaches `created`; an
  // empty path leaves it false.
  for (const auto& name : path) node = &node->CreateChild(name, &last);
  if (created) *created = last;
  return *node;
}

bool RegistryKeyNode::operator==(const RegistryKeyNode& other) const {
  // Sizes are compared first so ranges::equal can pair children in map order.
  if (name_ != other.name_ || values_ != other.values_ || children_.size() != other.children_.size()) return false;
  return std::ranges::equal(children_, other.children_, [](const auto& a, const auto& b) {
    return a.first == b.first && *a.second == *b.second;
  });
}

}  // namespace mivo::platform
