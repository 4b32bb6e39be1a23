// Ogg pages and the packets of one logical stream in them. Every page is checked against its
// checksum before anything in it is used; a page that fails ends the reading.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "library/ByteSource.h"

namespace mivo {

inline constexpr size_t kOggPageHeader = 27;
inline constexpr size_t kOggMaxPage = kOggPageHeader + 255 + 255 * 255;
// The granule position of a page on which no packet ends.
inline constexpr uint64_t kOggNoGranule = ~uint64_t{0};

struct OggPage {
  uint64_t offset = 0;
  std::vector<uint8_t> bytes;  // the whole page

  uint8_t Flags() const { return bytes[5]; }
  bool Continues() const { return (Flags() & 0x01) != 0; }   // starts inside the previous packet
  bool BeginsStream() const { return (Flags() & 0x02) != 0; }
  uint64_t Granule() const;
  uint32_t Serial() const;
  uint32_t Sequence() const;
  std::span<const uint8_t> Lacing() const;
  std::span<const uint8_t> Body() const;
  uint64_t End() const { return offset + bytes.size(); }
};

// CRC-32 with the polynomial 0x04C11DB7, not reflected, starting from 0, as Ogg pages carry it
// (computed with the page's own checksum field set to zero).
uint32_t OggChecksum(std::span<const uint8_t> bytes);

// The page at `offset`, when it is one: capture pattern, version 0, within the file, checksum.
std::optional<OggPage> ReadOggPage(ByteSource& source, uint64_t offset);

// The packets of one logical stream, in order, from the page at `offset` on: pages of other
// streams are stepped over, packets that run across pages are joined. A gap in the stream's page
// numbers ends the reading, since the packets after it are not the ones they seem to be.
class OggPacketReader {
 public:
  OggPacketReader(ByteSource& source, uint32_t serial, uint64_t offset)
      : source_(source), serial_(serial), next_(offset) {}

  // The next whole packet; nullopt at the end of the stream, at a damaged or missing page, or
  // when the packet would grow beyond `maxBytes`.
  std::optional<std::vector<uint8_t>> Next(size_t maxBytes);

 private:
  bool LoadPage();
  void SkipContinuation();

  ByteSource& source_;
  uint32_t serial_;
  uint64_t next_;  // offset of the next page to load
  std::optional<OggPage> page_;
  std::optional<uint32_t> sequence_;  // of the last page of the stream loaded
  size_t segment_ = 0;  // next lacing value of page_
  size_t bodyAt_ = 0;   // where that segment starts in page_'s body
};

// The last page of the stream `serial` that carries a granule position, found by reading backwards
// from the end of the file in blocks, down to `notBefore`; nullopt when there is none.
std::optional<OggPage> FindLastOggPage(ByteSource& source, uint32_t serial, uint64_t notBefore);

}  // namespace mivo
