// Random access to the bytes of one music file. The format readers work on this rather than on a
// file, so that the same code reads a file on the device and bytes in memory (tests, fuzzing).
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/BufferedFile.h"

namespace mivo {

// How far a reader looks for its footing (a frame, a chunk) before it gives the file up as not its
// kind: a damaged file may hold gigabytes of nothing, and the reader runs on the main thread.
inline constexpr uint64_t kMaxSearchBytes = 4 * 1024 * 1024;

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
// many small pieces (box headers, frame headers, tag headers), mostly near the start and the end of
// the file, so small reads are served from two cached blocks, the one used longest ago being
// replaced on a miss; a small file fits in one block and is read once.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(platform::BufferedFile& file);
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;

 private:
  struct Block {
    uint64_t start = 0;
    std::vector<uint8_t> bytes;
    bool Covers(uint64_t offset, uint64_t count) const {
      return offset >= start && offset - start <= bytes.size() && bytes.size() - (offset - start) >= count;
    }
  };
  size_t ReadFromFile(uint64_t offset, std::span<uint8_t> buffer);
  Block& Fill(uint64_t offset);

  platform::BufferedFile& file_;
  uint64_t size_ = 0;
  Block blocks_[2];
  size_t recent_ = 0;  // index of the block used last
  // Seek and read must stay together even if a caller shares the reader across threads.
  std::mutex lock_;
};

}  // namespace mivo
