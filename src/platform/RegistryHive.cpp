/*
 * Converts between a RegistryKeyNode tree and the text of a ".reg" export. Reading decodes the
 * file to UTF-8, joins continuation lines into logical lines, and lets HiveParser walk them: the
 * first line is checked for the signature, each key line creates and selects a node, and each
 * value line is parsed and stored into the selected node. Every line that fails is reported with
 * the number of its first physical line and skipped. Writing emits the signature, then walks the
 * tree depth-first, giving each key a section whose values are written as quoted text, dword or
 * hex, whichever reproduces their bytes.
 */
#include "platform/RegistryHive.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/Text.h"

namespace mivo::platform {

namespace {

constexpr std::string_view kSignature = "Windows Registry Editor Version 5.00";
// The carriage return is trimmed too, so files with CRLF line ends read like LF ones.
constexpr std::string_view kWhitespace = " \t\r";

struct TypedBytes {
  uint32_t type = REG_NONE;
  std::vector<uint8_t> bytes;
};

// One line of the file after its continuation lines have been joined to it.
struct LogicalLine {
  size_t number = 0;
  std::string text;
};

std::string_view Trim(std::string_view s) {
  size_t first = s.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  // Example: "  a b\r" gives "a b"; an all-whitespace text gives the empty view.
  return s.substr(first, s.find_last_not_of(kWhitespace) - first + 1);
}

std::string DecodeToUtf8(std::string_view bytes) {
  // A UTF-16LE byte order mark means conversion to UTF-8; a UTF-8 mark is only dropped; anything
  // else is taken as UTF-8 as it is.
  if (bytes.starts_with("\xFF\xFE")) {
    bytes.remove_prefix(2);
    return text::ToUtf8(DecodeUtf16Le({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return std::string(bytes);
}

// regedit breaks long hex data into lines ending with a backslash; a key line never continues.
std::vector<LogicalLine> SplitLines(std::string_view text) {
  std::vector<LogicalLine> lines;
  bool continuing = false;
  size_t number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline has end npos; substr then takes the rest and the whole text is
    // consumed.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Numbers count physical lines; a joined line keeps the number of its first line.
    ++number;
    if (continuing) {
      lines.back().text += line;
    } else {
      lines.push_back({number, std::string(line)});
    }
    std::string& joined = lines.back().text;
    // Example: "hex:01,02,\" then "03" join into "hex:01,02,03".
    continuing = joined.ends_with('\\') && !joined.starts_with('[');
    if (continuing) joined.pop_back();
  }
  return lines;
}

std::optional<uint32_t> ParseHexNumber(std::string_view digits) {
  // More than 8 hex digits cannot fit 32 bits.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // The whole text must be consumed, so "1g" and "0x1" fail.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// "01,02,ff" (spaces after the commas allowed); the empty text is no bytes.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  if (Trim(text).empty()) return bytes;
  // Each byte takes about three characters, as in "ff,".
  bytes.reserve(text.size() / 3 + 1);
  while (true) {
    size_t comma = text.find(',');
    std::string_view item = Trim(text.substr(0, comma));
    // Items over two digits are refused so that each item is one byte; an empty item, as in
    // "01,,02" or after a trailing comma, fails in ParseHexNumber.
    auto value = item.size() <= 2 ? ParseHexNumber(item) : std::nullopt;
    if (!value) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(*value));
    if (comma == std::string_view::npos) return bytes;
    text.remove_prefix(comma + 1);
  }
}

// Reads a quoted text starting at text[pos] == '"'; only \\ and \" are escapes. On success `pos`
// is just past the closing quote.
std::optional<std::u16string> ParseQuoted(std::string_view text, size_t& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  std::string unescaped;
  for (size_t i = pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      pos = i + 1;
      return text::FromUtf8Strict(unescaped);
    }
    if (c == '\\') {
      // A backslash at the end, or before any other character, makes the whole text unreadable.
      if (++i == text.size() || (text[i] != '\\' && text[i] != '"')) return std::nullopt;
      c = text[i];
    }
    unescaped += c;
  }
  return std::nullopt;
}

std::optional<TypedBytes> ParseData(std::string_view data) {
  if (data.starts_with('"')) {
    size_t pos = 0;
    auto text = ParseQuoted(data, pos);
    // The quote must end the data, and the text must pass the same IsPlainRegistryText check that
    // PlainTextOf uses when writing.
    if (!text || pos != data.size() || !IsPlainRegistryText(*text)) return std::nullopt;
    return TypedBytes{REG_SZ, EncodeRegistryString(*text)};
  }
  if (data.starts_with("dword:")) {
    auto value = ParseHexNumber(data.substr(6));
    if (!value) return std::nullopt;
    auto bytes = EncodeRegistryDword(*value);
    return TypedBytes{REG_DWORD, {bytes.begin(), bytes.end()}};
  }
  std::optional<uint32_t> type;
  if (data.starts_with("hex:")) {
    type = REG_BINARY;
    data.remove_prefix(4);
  } else if (data.starts_with("hex(")) {
    // Example: "hex(7):61,00" has close 5, the type digits "7" and the bytes "61,00".
    size_t close = data.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    type = ParseHexNumber(data.substr(4, close - 4));
    data.remove_prefix(close + 2);
  }
  // Data in none of the known forms, or hex( with a bad number, is malformed.
  if (!type) return std::nullopt;
  auto bytes = ParseHexBytes(data);
  if (!bytes) return std::nullopt;
  return TypedBytes{*type, std::move(*bytes)};
}

// "[HKEY_CURRENT_USER\Software\Korvel]" -> {Software, Korvel}; "[HKEY_CURRENT_USER]" -> {}.
std::optional<std::vector<std::u16string>> ParseKeyLine(std::string_view line, RegistryRoot root) {
  if (line.size() < 2 || !line.ends_with(']')) return std::nullopt;
  auto path = text::FromUtf8Strict(line.substr(1, line.size() - 2));
  if (!path) return std::nullopt;
  std::u16string rootName = text::FromAscii(RegistryRootName(root));
  std::u16string_view rest = *path;
  // The root name is matched without regard to case.
  if (rest.size() < rootName.size() || !text::EqualsNoCase(rest.substr(0, rootName.size()), rootName))
    return std::nullopt;
  rest.remove_prefix(rootName.size());
  if (rest.empty()) return std::vector<std::u16string>{};
  if (rest.front() != u'\\') return std::nullopt;
  rest.remove_prefix(1);
  // "[HKEY_CURRENT_USER\]" is refused.
  if (rest.empty()) return std::nullopt;
  return SplitRegistryPath(rest);
}

// `"Name"=data` or `@=data`.
std::optional<RegistryValue> ParseValueLine(std::string_view line) {
  std::optional<std::u16string> name;
  size_t pos = 0;
  if (line.starts_with('@')) {
    name.emplace();
    pos = 1;
  } else {
    name = ParseQuoted(line, pos);
  }
  // The "=" must follow the name at once: "@ =1" is refused.
  if (!name || !IsValidValueName(*name) || pos >= line.size() || line[pos] != '=') return std::nullopt;
  auto data = ParseData(line.substr(pos + 1));
  if (!data) return std::nullopt;
  return RegistryValue{std::move(*name), data->type, std::move(data->bytes)};
}

class HiveParser {
 public:
  HiveParser(RegistryRoot root, const Diagnostics& diagnostics) : root_(root), diagnostics_(diagnostics) {}

  RegistryKeyNode Parse(std::string_view fileBytes) {
    std::vector<LogicalLine> lines = SplitLines(DecodeToUtf8(fileBytes));
    bool first = true;
    for (const auto& line : lines) {
      if (line.text.empty() || line.text.starts_with(';')) continue;
      // Only the first non-blank, non-comment line is checked; when it is not the signature it is
      // reported and still read as a key or value line.
      if (std::exchange(first, false) && IsSignature(line)) continue;
      if (line.text.starts_with('[')) {
        ReadKeyLine(line);
      } else {
        ReadValueLine(line);
      }
    }
    return std::move(hive_);
  }

 private:
  // A missing signature is worth a report, but the lines after it may still be good.
  bool IsSignature(const LogicalLine& line) const {
    if (line.text != kSignature) Report(line, "no \"" + std::string(kSignature) + "\" line at the start");
    return line.text == kSignature;
  }

  void ReadKeyLine(const LogicalLine& line) {
    auto path = ParseKeyLine(line.text, root_);
    // An unreadable key line clears current_, so its values are reported as outside a key instead
    // of landing in the previous key.
    current_ = path ? &hive_.Create(*path) : nullptr;
    if (!path) Skip(line, "not a key of this hive");
  }

  void ReadValueLine(const LogicalLine& line) {
    auto value = ParseValueLine(line.text);
    if (!value) return Skip(line, "malformed value");
    if (!current_) return Skip(line, "value outside a key");
    current_->SetValue(value->name, value->type, value->data);
  }

  void Skip(const LogicalLine& line, std::string_view reason) const {
    Report(line, std::string(reason) + ", line skipped");
  }

  void Report(const LogicalLine& line, std::string_view message) const {
    diagnostics_.Report(std::string(RegistryRootName(root_)) + ".reg line " + std::to_string(line.number) + ": " +
                        std::string(message));
  }

  RegistryRoot root_;
  const Diagnostics& diagnostics_;
  RegistryKeyNode hive_;
  RegistryKeyNode* current_ = nullptr;
};

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  // Escaping works on UTF-8 bytes; bytes of multibyte characters never equal '\\' or '"'.
  for (char c : text::ToUtf8(text)) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendHexBytes(std::string& out, std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ',';
    // Example: 0xA5 gives "a5".
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
}

void AppendHexNumber(std::string& out, uint32_t value, int minDigits) {
  char digits[9];
  // Eight digits always hold a uint32_t. Example: 0x50 with minDigits 8 gives "00000050".
  auto [end, error] = std::to_chars(digits, digits + 8, value, 16);
  out.append(static_cast<size_t>(std::max<ptrdiff_t>(0, minDigits - (end - digits))), '0');
  out.append(digits, end);
}

// The text of a REG_SZ value when a quoted string reproduces its bytes exactly.
std::optional<std::u16string> PlainTextOf(const RegistryValue& value) {
  // An odd byte count cannot be UTF-16.
  if (value.type != REG_SZ || value.data.size() % 2 != 0) return std::nullopt;
  std::u16string text = DecodeUtf16Le(value.data);
  // The stored bytes must end with the terminator, which the quoted form adds back through
  // EncodeRegistryString.
  if (text.empty() || text.back() != u'\0') return std::nullopt;
  text.pop_back();
  if (!IsPlainRegistryText(text)) return std::nullopt;
  return text;
}

void AppendValue(std::string& out, const RegistryValue& value) {
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, value.name);
  }
  out += '=';
  if (auto text = PlainTextOf(value)) {
    AppendQuoted(out, *text);
  } else if (auto number = DecodeRegistryDword(value.data); number && value.type == REG_DWORD) {
    out += "dword:";
    AppendHexNumber(out, *number, 8);
  } else {
    if (value.type == REG_BINARY) {
      out += "hex:";
    } else {
      out += "hex(";
      // At least one digit: REG_EXPAND_SZ (2) gives "hex(2):", which ParseData reads back through
      // ParseHexNumber.
      AppendHexNumber(out, value.type, 1);
      out += "):";
    }
    AppendHexBytes(out, value.data);
  }
  out += '\n';
}

// `path` holds the key's full name while its section and those of its subkeys are written.
void AppendKey(std::string& out, const RegistryKeyNode& key, std::string& path, bool isRoot) {
  // The root section is written only when the root holds values; its subkeys are written either
  // way.
  if (!isRoot || !key.Values().empty()) {
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& value : key.Values()) AppendValue(out, value);
    out += '\n';
  }
  for (const RegistryKeyNode* child : key.Children()) {
    size_t length = path.size();
    path += '\\';
    path += text::ToUtf8(child->Name());
    AppendKey(out, *child, path, false);
    // Cutting the path back after each child gives each sibling the parent's prefix:
    // "HKEY_CURRENT_USER\Software" returns to "HKEY_CURRENT_USER".
    path.resize(length);
  }
}

}  // namespace

RegistryKeyNode ParseHive(std::string_view fileBytes, RegistryRoot root, const Diagnostics& diagnostics) {
  return HiveParser(root, diagnostics).Parse(fileBytes);
}

std::string WriteHive(const RegistryKeyNode& hive, RegistryRoot root) {
  std::string out(kSignature);
  // The parser skips the blank line that follows the signature.
  out += "\n\n";
  std::string path(RegistryRootName(root));
  AppendKey(out, hive, path, true);
  return out;
}

}  // namespace mivo::platform
