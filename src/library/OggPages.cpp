#include "library/OggPages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "library/ByteOrder.h"

namespace mivo {
namespace {

constexpr size_t kChecksumAt = 22;
constexpr size_t kSegmentCountAt = 26;
constexpr size_t kBackwardBlock = 8 * 1024;
constexpr uint64_t kDiskPage = 4096;
// Pages of other streams stepped over while looking for the next packet of ours.
constexpr int kMaxForeignPages = 1024;

// Eight tables, so that the checksum takes eight bytes a step ("slicing by eight"): table 0 is the
// byte-wise table, table k advances a byte's remainder by k more zero bytes.
using ChecksumTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr ChecksumTables MakeChecksumTables() {
  ChecksumTables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 24;
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
    tables[0][i] = c;
  }
  for (size_t k = 1; k < 8; ++k)
    for (uint32_t i = 0; i < 256; ++i) tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
  return tables;
}
constexpr ChecksumTables kChecksumTables = MakeChecksumTables();

uint32_t Checksum(uint32_t crc, std::span<const uint8_t> bytes) {
  const auto& t = kChecksumTables;
  size_t at = 0;
  for (; bytes.size() - at >= 8; at += 8) {
    crc ^= BigEndian32(bytes, at);
    crc = t[7][crc >> 24] ^ t[6][(crc >> 16) & 0xFF] ^ t[5][(crc >> 8) & 0xFF] ^ t[4][crc & 0xFF] ^
          t[3][bytes[at + 4]] ^ t[2][bytes[at + 5]] ^ t[1][bytes[at + 6]] ^ t[0][bytes[at + 7]];
  }
  for (; at < bytes.size(); ++at) crc = (crc << 8) ^ t[0][((crc >> 24) ^ bytes[at]) & 0xFF];
  return crc;
}

bool ChecksumMatches(std::span<const uint8_t> page) {
  const uint8_t zeros[4] = {};
  uint32_t crc = Checksum(0, page.first(kChecksumAt));
  crc = Checksum(crc, zeros);
  crc = Checksum(crc, page.subspan(kChecksumAt + 4));
  return crc == LittleEndian32(page, kChecksumAt);
}

}  // namespace

uint64_t OggPage::Granule() const {
  return uint64_t{LittleEndian32(bytes, 6)} | (uint64_t{LittleEndian32(bytes, 10)} << 32);
}
uint32_t OggPage::Serial() const { return LittleEndian32(bytes, 14); }
uint32_t OggPage::Sequence() const { return LittleEndian32(bytes, 18); }
std::span<const uint8_t> OggPage::Lacing() const {
  return std::span(bytes).subspan(kOggPageHeader, bytes[kSegmentCountAt]);
}
std::span<const uint8_t> OggPage::Body() const {
  return std::span(bytes).subspan(kOggPageHeader + bytes[kSegmentCountAt]);
}

uint32_t OggChecksum(std::span<const uint8_t> bytes) { return Checksum(0, bytes); }

std::optional<OggPage> ReadOggPage(ByteSource& source, uint64_t offset) {
  std::array<uint8_t, kOggPageHeader + 255> header{};
  const size_t got = source.ReadAt(offset, header);
  if (got < kOggPageHeader || !HasBytes(header, 0, "OggS", 4) || header[4] != 0) return std::nullopt;
  const size_t headerLength = kOggPageHeader + header[kSegmentCountAt];
  if (got < headerLength) return std::nullopt;
  const auto lacing = std::span(header).subspan(kOggPageHeader, header[kSegmentCountAt]);
  const size_t bodyLength = std::accumulate(lacing.begin(), lacing.end(), size_t{0});
  OggPage page{offset, source.ReadExactly(offset, headerLength + bodyLength)};
  if (page.bytes.empty() || !ChecksumMatches(page.bytes)) return std::nullopt;
  return page;
}

bool OggPacketReader::LoadPage() {
  for (int foreign = 0; foreign <= kMaxForeignPages; ++foreign) {
    page_ = ReadOggPage(source_, next_);
    if (!page_) return false;
    next_ = page_->End();
    segment_ = 0;
    bodyAt_ = 0;
    if (page_->Serial() != serial_) continue;
    const bool inStep = !sequence_ || page_->Sequence() == *sequence_ + 1;
    sequence_ = page_->Sequence();
    return inStep;
  }
  page_.reset();
  return false;
}

// The segments at the start of a page that finish a packet this reader never saw begin.
void OggPacketReader::SkipContinuation() {
  std::span<const uint8_t> lacing = page_->Lacing();
  while (segment_ < lacing.size()) {
    const uint8_t length = lacing[segment_++];
    bodyAt_ += length;
    if (length < 255) break;
  }
}

std::optional<std::vector<uint8_t>> OggPacketReader::Next(size_t maxBytes) {
  std::vector<uint8_t> packet;
  bool started = false;  // a segment of this packet was taken
  for (;;) {
    if (!page_ || segment_ == page_->Lacing().size()) {
      if (!LoadPage()) return std::nullopt;
      // A page that continues a packet must follow one that left a packet open, and the other way
      // round: otherwise a page went missing and the packet is not whole.
      if (page_->Continues() != started) {
        if (started) return std::nullopt;
        SkipContinuation();
      }
      continue;  // the page may hold no segments (left) at all
    }
    const uint8_t length = page_->Lacing()[segment_++];
    if (packet.size() + length > maxBytes) return std::nullopt;
    std::span<const uint8_t> body = page_->Body().subspan(bodyAt_, length);
    packet.insert(packet.end(), body.begin(), body.end());
    bodyAt_ += length;
    started = true;
    if (length < 255) return packet;
  }
}

std::optional<OggPage> FindLastOggPage(ByteSource& source, uint32_t serial, uint64_t notBefore) {
  const uint64_t size = source.Size();
  std::vector<uint8_t> block;
  // Positions from `end` on have been searched. The first block reaches back only to the last
  // boundary of a disk page: a short last page lies in it, and it is read in one piece.
  uint64_t reach = size % kDiskPage == 0 ? kDiskPage : size % kDiskPage;
  for (uint64_t end = size; end > notBefore; reach = kBackwardBlock) {
    const uint64_t start = end - std::min(reach, end - notBefore);
    // Three bytes beyond `end`, so that a capture pattern across the block boundary is seen whole.
    block.resize(static_cast<size_t>(std::min(size, end + 3) - start));
    block.resize(source.ReadAt(start, block));
    for (uint64_t at = std::min<uint64_t>(end, start + block.size()); at-- > start;) {
      const size_t inBlock = static_cast<size_t>(at - start);
      if (block.size() - inBlock < 4 || std::memcmp(block.data() + inBlock, "OggS", 4) != 0) continue;
      auto page = ReadOggPage(source, at);
      if (page && page->Serial() == serial && page->Granule() != kOggNoGranule) return page;
    }
    end = start;
  }
  return std::nullopt;
}

}  // namespace mivo
