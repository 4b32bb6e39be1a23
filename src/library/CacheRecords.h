// The encodings the library's cache files share. Text is UTF-16 little-endian. A path record is a
// 16-bit big-endian byte length and the text without terminator; counts in the program folder's
// files are 16-bit big-endian; a short text is an 8-bit byte length and the text with its 2-byte
// terminator, at most 126 characters.
//
// Reading never trusts the file: a record that does not fit in what is left ends the reading, and
// the caller keeps the records read before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace mivo {

inline constexpr uint32_t kMaxCount16 = 0xFFFF;
inline constexpr uint32_t kMaxCount8 = 0xFF;
// Longest path record the readers take, in bytes; a longer one ends the reading.
inline constexpr uint32_t kMaxPathRecordBytes = 996;
inline constexpr size_t kShortTextCharacters = 126;

// Appends records to a file's bytes.
class CacheWriter {
 public:
  void Byte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void BigEndian16(uint32_t value);
  void BigEndian32(uint32_t value);
  // A count field holds at most `maximum`; a longer list is written with the maximum, and its
  // readers then read records up to the end of the file.
  void Count16(size_t count);
  void Count8(size_t count);
  void PathRecord(std::u16string_view path);
  // Cut to 126 characters (never between the halves of a surrogate pair).
  void ShortText(std::u16string_view text);

  const std::string& Bytes() const { return bytes_; }
  // The bytes written, handed over without a copy; the writer is empty afterwards.
  std::string TakeBytes() { return std::exchange(bytes_, {}); }
  void Reserve(size_t size) { bytes_.reserve(size); }

 private:
  void Text(std::u16string_view text);
  std::string bytes_;
};

// Reads records from a file's bytes in order. Every read returns nullopt when the record is not
// whole, and the reader stays there.
class CacheReader {
 public:
  explicit CacheReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  explicit CacheReader(std::string_view bytes)
      : bytes_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) {}

  bool AtEnd() const { return at_ == bytes_.size(); }
  std::optional<uint8_t> Byte();
  std::optional<uint32_t> BigEndian16();
  std::optional<int32_t> BigEndian32();
  // An odd length is taken down to the next even number; a length above kMaxPathRecordBytes gives
  // nullopt, like a record cut off by the end of the file.
  std::optional<std::u16string> PathRecord();
  // The text up to its terminator (or its whole length when it has none).
  std::optional<std::u16string> ShortText();

 private:
  bool Has(size_t size) const { return bytes_.size() - at_ >= size; }
  std::u16string Text(size_t byteLength);

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// How many records a reader takes for a stored count: the count itself, or every record to the end
// of the file when the count is at its field's maximum (the writers store longer lists that way).
inline size_t RecordsToRead(uint32_t storedCount, uint32_t fieldMaximum) {
  return storedCount == fieldMaximum ? SIZE_MAX : storedCount;
}

}  // namespace mivo
