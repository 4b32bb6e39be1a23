#include "library/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace mivo {
namespace {
constexpr size_t kBlockSize = 4096;
}  // namespace

std::vector<uint8_t> ByteSource::ReadExactly(uint64_t offset, size_t count) {
  if (offset > Size() || Size() - offset < count) return {};
  std::vector<uint8_t> bytes(count);
  if (ReadAt(offset, bytes) != count) return {};
  return bytes;
}

size_t MemorySource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (offset >= bytes_.size()) return 0;
  size_t count = std::min<uint64_t>(buffer.size(), bytes_.size() - offset);
  std::memcpy(buffer.data(), bytes_.data() + offset, count);
  return count;
}

FileSource::FileSource(platform::BufferedFile& file) : file_(file) {
  int64_t size = file_.Size();
  size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
}

size_t FileSource::ReadFromFile(uint64_t offset, std::span<uint8_t> buffer) {
  // A read that continues where the last one ended keeps the stdio buffer instead of discarding it.
  if (file_.Tell() != static_cast<int64_t>(offset) && !file_.Seek(static_cast<int64_t>(offset), SEEK_SET))
    return 0;
  return file_.Read(buffer.data(), buffer.size());
}

size_t FileSource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (offset >= size_ || buffer.empty()) return 0;
  std::lock_guard guard(lock_);
  bool inBlock = offset >= blockStart_ && offset - blockStart_ < block_.size() &&
                 block_.size() - (offset - blockStart_) >= std::min<uint64_t>(buffer.size(), size_ - offset);
  if (!inBlock) {
    if (buffer.size() >= kBlockSize) return ReadFromFile(offset, buffer);
    block_.resize(kBlockSize);
    blockStart_ = offset;
    block_.resize(ReadFromFile(offset, block_));
  }
  size_t available = block_.size() - static_cast<size_t>(std::min<uint64_t>(offset - blockStart_, block_.size()));
  size_t count = std::min(buffer.size(), available);
  std::memcpy(buffer.data(), block_.data() + (offset - blockStart_), count);
  return count;
}

}  // namespace mivo
