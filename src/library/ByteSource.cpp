#include "library/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace mivo {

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

size_t FileSource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (offset >= size_ || buffer.empty()) return 0;
  std::lock_guard guard(lock_);
  // A read that continues where the last one ended keeps the stdio buffer instead of discarding it.
  if (file_.Tell() != static_cast<int64_t>(offset) &&
      !file_.Seek(static_cast<int64_t>(offset), SEEK_SET))
    return 0;
  return file_.Read(buffer.data(), buffer.size());
}

}  // namespace mivo
