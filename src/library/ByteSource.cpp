#include "library/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace mivo {
namespace {
constexpr size_t kBlockSize = 16 * 1024;
constexpr size_t kPageSize = 4096;
}  // namespace

std::vector<uint8_t> ByteSource::ReadExactly(uint64_t offset, size_t count) {
  if (offset > Size() || Size() - offset < count) return {};
  std::vector<uint8_t> bytes(count);
  if (ReadAt(offset, bytes) != count) return {};
  return bytes;
}

size_t MemorySource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  // An empty buffer may have no address at all, which memcpy must not be given.
  if (offset >= bytes_.size() || buffer.empty()) return 0;
  size_t count = std::min<uint64_t>(buffer.size(), bytes_.size() - offset);
  std::memcpy(buffer.data(), bytes_.data() + offset, count);
  return count;
}

FileSource::FileSource(platform::BufferedFile& file) : file_(file) {
  // Every reader starts at the head, so it is read first: the kernel's read-ahead then brings a
  // small file in whole with one disk access, and a file shorter than a block tells its size by the
  // short read. Asking a longer file for its size reads its last page, which the tag checks need.
  Block& head = blocks_[0];
  head.bytes.resize(kBlockSize);
  head.bytes.resize(ReadFromFile(0, head.bytes));
  if (head.bytes.size() < kBlockSize && !file_.HasError()) {
    size_ = head.bytes.size();
  } else {
    int64_t size = file_.Size();
    size_ = size > 0 ? static_cast<uint64_t>(size) : 0;
  }
}

size_t FileSource::ReadFromFile(uint64_t offset, std::span<uint8_t> buffer) {
  // A read that continues where the last one ended keeps the stdio buffer instead of discarding it.
  if (file_.Tell() != static_cast<int64_t>(offset) && !file_.Seek(static_cast<int64_t>(offset), SEEK_SET))
    return 0;
  return file_.Read(buffer.data(), buffer.size());
}

FileSource::Block& FileSource::Fill(uint64_t offset) {
  recent_ = 1 - recent_;
  Block& block = blocks_[recent_];
  // Starting on a page boundary reuses pages already read: asking for the size of a long file read
  // the page that holds the ID3v1 tag.
  block.start = offset & ~uint64_t{kPageSize - 1};
  block.bytes.resize(kBlockSize);
  block.bytes.resize(ReadFromFile(block.start, block.bytes));
  return block;
}

size_t FileSource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (offset >= size_ || buffer.empty()) return 0;
  std::lock_guard guard(lock_);
  uint64_t wanted = std::min<uint64_t>(buffer.size(), size_ - offset);
  if (wanted >= kBlockSize) return ReadFromFile(offset, buffer);
  const Block* block = nullptr;
  for (size_t i = 0; i < 2 && !block; ++i) {
    if (blocks_[i].Covers(offset, wanted)) {
      block = &blocks_[i];
      recent_ = i;
    }
  }
  if (!block) block = &Fill(offset);
  if (!block->Covers(offset, 0)) return 0;
  size_t count = std::min<size_t>(buffer.size(), block->bytes.size() - (offset - block->start));
  std::memcpy(buffer.data(), block->bytes.data() + (offset - block->start), count);
  return count;
}

}  // namespace mivo
