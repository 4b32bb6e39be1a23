// Random access to the bytes of one music file. The format readers work on this rather than on a
// file, so that the same code reads a file on the device and bytes in memory (tests, fuzzing).
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/BufferedFile.h"

namespace mivo {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Up to buffer.size() bytes from `offset`; fewer at the end of the data or on a read error.
  virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;

  // Exactly `count` bytes from `offset`, or an empty vector when they are not all there.
  std::vector<uint8_t> ReadExactly(uint64_t offset, size_t count);
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;

 private:
  std::span<const uint8_t> bytes_;
};

// Reads an open file. The file's size is taken once, when the source is made. The readers ask for
// many small pieces close together (box headers, frame headers, tag headers), so small reads are
// served from one cached block of the file.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(platform::BufferedFile& file);
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;

 private:
  size_t ReadFromFile(uint64_t offset, std::span<uint8_t> buffer);

  platform::BufferedFile& file_;
  uint64_t size_ = 0;
  std::vector<uint8_t> block_;
  uint64_t blockStart_ = 0;
  // Seek and read must stay together even if a caller shares the reader across threads.
  std::mutex lock_;
};

}  // namespace mivo
