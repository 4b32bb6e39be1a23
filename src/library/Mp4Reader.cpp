/*
 * Reads MP4 and QuickTime files through a ByteSource as a tree of boxes: BoxAt decodes one header,
 * ForEachChild and FindChild walk siblings inside a parent's bounds, and FindPath descends level
 * by level. FindFirstAacTrack looks through moov's trak boxes for the first whose first sample
 * entry is mp4a with an AAC esds configuration, and adds time scale and duration from mdhd.
 * ReadMp4Metadata reads the iTunes items under moov/udta/meta/ilst into a TagInfo. Every box must
 * fit inside its parent and every read is capped, so malformed data ends a search with nullopt or
 * an empty value.
 */
#include "library/Mp4Reader.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "library/ByteOrder.h"
#include "library/Id3Genres.h"
#include "library/TagText.h"

namespace mivo {
namespace {

// Packs four characters big-endian, so FourCc("moov") equals the type field that BigEndian32 reads
// from a box header.
constexpr uint32_t FourCc(const char (&name)[5]) {
  return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
         (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
}
// iTunes item names start with the copyright sign, 0xA9.
constexpr uint32_t ItunesItem(const char (&name)[4]) {
  // ItunesItem("nam") gives 0xA96E616D, the type of the ©nam item.
  return 0xA9000000u | (uint32_t(uint8_t(name[0])) << 16) | (uint32_t(uint8_t(name[1])) << 8) |
         uint32_t(uint8_t(name[2]));
}

// More children than any real box has; a longer walk means the data is not what it claims.
constexpr int kMaxChildren = 4096;
// A text item's value is decoded from at most this many bytes.
constexpr size_t kMaxTextBytes = 255;
// Caps the esds bytes read into memory; a longer esds is cut, and a descriptor running past the
// cut then makes AacConfigFromEsds fail.
constexpr size_t kMaxSampleDescription = 64 * 1024;

// Both offsets are absolute in the file: contentStart follows the 8- or 16-byte header, end is one
// past the box's last byte.
struct Box {
  uint32_t type = 0;
  uint64_t contentStart = 0;
  uint64_t end = 0;
  uint64_t ContentSize() const { return end - contentStart; }
};

// The box at `at`, when its header is readable and it lies within `limit`.
std::optional<Box> BoxAt(ByteSource& source, uint64_t at, uint64_t limit) {
  // Sixteen bytes leave room for the 64-bit size form; only the first 8 are read unless the size
  // field is 1.
  std::array<uint8_t, 16> header{};
  // Fewer than 8 bytes before limit, or a short read, means no box; this is also how ForEachChild
  // stops at its parent's end.
  if (at >= limit || limit - at < 8 || source.ReadAt(at, std::span(header).first(8)) != 8) return std::nullopt;
  Box box;
  box.type = BigEndian32(header, 4);
  uint64_t size = BigEndian32(header, 0);
  uint64_t headerSize = 8;
  // Size 1: the real size is the 64-bit field after the type, and the header grows to 16 bytes.
  if (size == 1) {
    if (limit - at < 16 || source.ReadAt(at + 8, std::span(header).subspan(8, 8)) != 8) return std::nullopt;
    size = BigEndian64(header, 8);
    headerSize = 16;
  } else if (size == 0) {
    size = limit - at;  // runs to the end of its parent
  }
  // A size smaller than its own header, or one reaching past limit, is rejected: at 100 with limit
  // 150, size 60 would end at 160. limit - at cannot wrap because at < limit was checked first.
  if (size < headerSize || size > limit - at) return std::nullopt;
  box.contentStart = at + headerSize;
  box.end = at + size;
  return box;
}

// Calls `visit` for each child box in [begin, end) until it returns false.
template <typename Visit>
void ForEachChild(ByteSource& source, uint64_t begin, uint64_t end, Visit visit) {
  uint64_t at = begin;
  // Because sizes below the header are rejected, each step advances at least 8 bytes; the cap ends
  // the walk after 4096 boxes, and later siblings are then not seen.
  for (int count = 0; count < kMaxChildren; ++count) {
    auto box = BoxAt(source, at, end);
    if (!box || !visit(*box)) return;
    at = box->end;
  }
}

std::optional<Box> FindChild(ByteSource& source, uint64_t begin, uint64_t end, uint32_t type) {
  std::optional<Box> found;
  ForEachChild(source, begin, end, [&](const Box& box) {
    // The lambda returns false once a match is stored, so the walk stops at the first box of that
    // type.
    if (box.type == type) found = box;
    return !found;
  });
  return found;
}

// Each search stays inside the previous box's content and `from` itself is never matched, so
// FindPath(moov, {udta, meta}) finds moov/udta/meta.
std::optional<Box> FindPath(ByteSource& source, Box from, std::initializer_list<uint32_t> path) {
  std::optional<Box> box = from;
  for (uint32_t type : path) {
    box = FindChild(source, box->contentStart, box->end, type);
    if (!box) return std::nullopt;
  }
  return box;
}

std::optional<Box> FindMovie(ByteSource& source) {
  // Only top-level boxes are searched, from offset 0 to the source's size.
  return FindChild(source, 0, source.Size(), FourCc("moov"));
}

std::vector<uint8_t> ReadContent(ByteSource& source, const Box& box, size_t limit) {
  // The min is taken in 64 bits before the cast, so the size handed to ReadExactly fits size_t
  // even for a huge box.
  return source.ReadExactly(box.contentStart, static_cast<size_t>(std::min<uint64_t>(box.ContentSize(), limit)));
}

// MPEG-4 descriptors: a tag byte, then a length of up to four 7-bit groups.
struct Descriptor {
  // These offsets index the esds byte span, not the file.
  uint8_t tag = 0;
  size_t contentStart = 0;
  size_t end = 0;
};
std::optional<Descriptor> DescriptorAt(std::span<const uint8_t> bytes, size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  Descriptor d;
  d.tag = bytes[at++];
  size_t length = 0;
  // Each length byte adds 7 bits and a set high bit means another follows: 0x81 0x10 gives (1 <<
  // 7) | 0x10 = 144. After four bytes the length ends whatever the last high bit says.
  for (int i = 0; i < 4; ++i) {
    if (at >= bytes.size()) return std::nullopt;
    uint8_t b = bytes[at++];
    length = (length << 7) | (b & 0x7Fu);
    if ((b & 0x80) == 0) break;
  }
  // A length that runs past the bytes read rejects the descriptor.
  if (length > bytes.size() - at) return std::nullopt;
  d.contentStart = at;
  d.end = at + length;
  return d;
}

constexpr uint8_t kEsDescriptor = 0x03;
constexpr uint8_t kDecoderConfigDescriptor = 0x04;
constexpr uint8_t kDecoderSpecificInfo = 0x05;

bool IsAacObjectType(uint8_t objectType) {
  // 0x40 is MPEG-4 Audio; 0x66 to 0x68 are the MPEG-2 AAC profiles.
  return objectType == 0x40 || (objectType >= 0x66 && objectType <= 0x68);
}

// Walks ES_Descriptor -> DecoderConfigDescriptor -> DecoderSpecificInfo inside an "esds" box.
std::optional<std::vector<uint8_t>> AacConfigFromEsds(std::span<const uint8_t> esds) {
  // Four bytes of version and flags precede the first descriptor.
  size_t at = 4;  // version and flags
  size_t end = esds.size();
  bool aac = false;
  // Each step either enters a descriptor (ES and DecoderConfig narrow `end` to their content) or
  // skips an unknown one; at most 16 steps are taken.
  for (int depth = 0; depth < 16 && at < end; ++depth) {
    auto d = DescriptorAt(esds.first(end), at);
    if (!d) return std::nullopt;
    if (d->tag == kEsDescriptor) {
      // Skips the 2-byte ES_ID to the flags byte: 0x80 adds a 2-byte dependsOn ID, 0x40 a URL
      // preceded by its length byte, 0x20 a 2-byte OCR ID.
      size_t p = d->contentStart + 2;  // ES_ID
      if (p >= d->end) return std::nullopt;
      uint8_t flags = esds[p++];
      if (flags & 0x80) p += 2;
      if (flags & 0x40) p += p < d->end ? 1 + esds[p] : 1;
      if (flags & 0x20) p += 2;
      at = p;
      end = d->end;
    } else if (d->tag == kDecoderConfigDescriptor) {
      // The fixed part is 13 bytes, objectType first; that byte decides whether a later
      // DecoderSpecificInfo is accepted.
      if (d->end - d->contentStart < 13) return std::nullopt;
      aac = IsAacObjectType(esds[d->contentStart]);
      at = d->contentStart + 13;
      end = d->end;
    } else if (d->tag == kDecoderSpecificInfo) {
      // A DecoderSpecificInfo with no AAC DecoderConfig before it, or an empty one, gives no
      // configuration; otherwise its raw bytes are returned.
      if (!aac || d->end == d->contentStart) return std::nullopt;
      return std::vector<uint8_t>(esds.begin() + d->contentStart, esds.begin() + d->end);
    } else {
      at = d->end;
    }
  }
  return std::nullopt;
}

// The first entry of "stsd" when it is "mp4a"; its child boxes follow the audio sample entry,
// whose length grows with the QuickTime version it declares.
std::optional<std::vector<uint8_t>> AacConfigFromSampleTable(ByteSource& source, const Box& stbl) {
  auto stsd = FindChild(source, stbl.contentStart, stbl.end, FourCc("stsd"));
  if (!stsd) return std::nullopt;
  // The stsd content begins with 4 bytes of version and flags and a 4-byte entry count; only the
  // first entry is examined.
  auto entry = BoxAt(source, stsd->contentStart + 8, stsd->end);
  if (!entry || entry->type != FourCc("mp4a")) return std::nullopt;
  // 28 bytes: the 8-byte sample entry fields and the 20-byte audio fields; offset 8 holds the
  // QuickTime sound description version.
  std::vector<uint8_t> fields = source.ReadExactly(entry->contentStart, 28);
  if (fields.empty()) return std::nullopt;
  uint32_t version = BigEndian16(fields, 8);
  // Version 1 adds 16 bytes and version 2 adds 36, so a version-1 entry's children start at
  // contentStart + 44.
  uint64_t childrenStart = entry->contentStart + 28 + (version == 1 ? 16 : version == 2 ? 36 : 0);
  auto esds = FindChild(source, childrenStart, entry->end, FourCc("esds"));
  // QuickTime entries may nest esds inside a wave box.
  if (!esds) {
    auto wave = FindChild(source, childrenStart, entry->end, FourCc("wave"));
    if (wave) esds = FindChild(source, wave->contentStart, wave->end, FourCc("esds"));
  }
  if (!esds) return std::nullopt;
  return AacConfigFromEsds(ReadContent(source, *esds, kMaxSampleDescription));
}

// Time scale and duration from "mdhd" (32-bit fields in version 0, 64-bit times in version 1).
bool ReadMediaHeader(ByteSource& source, const Box& mdhd, Mp4AacTrack& track) {
  // 32 bytes cover the version-1 layout; version 0 needs only 20.
  std::vector<uint8_t> bytes = ReadContent(source, mdhd, 32);
  if (bytes.size() < 4) return false;
  if (bytes[0] == 1) {
    if (bytes.size() < 32) return false;
    // Version 1: version and flags, then 8-byte creation and modification times, so the time scale
    // is at 20.
    track.timeScale = BigEndian32(bytes, 20);
    track.duration = BigEndian64(bytes, 24);
    // An all-ones duration means unknown; LengthMs then returns 0.
    track.durationUnknown = track.duration == ~uint64_t{0};
  } else {
    if (bytes.size() < 20) return false;
    track.timeScale = BigEndian32(bytes, 12);
    track.duration = BigEndian32(bytes, 16);
    track.durationUnknown = track.duration == 0xFFFFFFFFu;
  }
  return true;
}

std::optional<Mp4AacTrack> AacTrackOf(ByteSource& source, const Box& trak) {
  auto mdia = FindChild(source, trak.contentStart, trak.end, FourCc("mdia"));
  if (!mdia) return std::nullopt;
  auto stbl = FindPath(source, *mdia, {FourCc("minf"), FourCc("stbl")});
  if (!stbl) return std::nullopt;
  auto config = AacConfigFromSampleTable(source, *stbl);
  if (!config) return std::nullopt;
  Mp4AacTrack track;
  track.decoderConfig = std::move(*config);
  // mdhd is read only after an AAC configuration is found, and a track whose mdhd is missing or
  // short is rejected as a whole.
  auto mdhd = FindChild(source, mdia->contentStart, mdia->end, FourCc("mdhd"));
  if (!mdhd || !ReadMediaHeader(source, *mdhd, track)) return std::nullopt;
  return track;
}

// The value of an ilst item's "data" box: a 4-byte type, a 4-byte locale, then the value.
std::vector<uint8_t> ItemValue(ByteSource& source, const Box& item, size_t limit) {
  auto data = FindChild(source, item.contentStart, item.end, FourCc("data"));
  if (!data || data->ContentSize() < 8) return {};
  // At most 8 + limit bytes are read and the type and locale are dropped; a data box with under 8
  // content bytes gives an empty value.
  std::vector<uint8_t> bytes = ReadContent(source, *data, 8 + limit);
  if (bytes.size() < 8) return {};
  return std::vector<uint8_t>(bytes.begin() + 8, bytes.end());
}

std::u16string ItemText(ByteSource& source, const Box& item) {
  // The value is decoded as UTF-8 from at most 255 bytes, then cut to kTagTextCapacity.
  std::u16string text = DecodeUtf8Text(ItemValue(source, item, kMaxTextBytes));
  CutText(text, kTagTextCapacity);
  return text;
}

void ReadItem(ByteSource& source, const Box& item, TagInfo& info) {
  switch (item.type) {
    case ItunesItem("nam"): info.title = ItemText(source, item); break;
    case ItunesItem("ART"): info.artist = ItemText(source, item); break;
    case ItunesItem("alb"): info.album = ItemText(source, item); break;
    case ItunesItem("cmt"): info.comment = ItemText(source, item); break;
    case ItunesItem("gen"): info.genre = ItemText(source, item); break;
    // Only the first four characters go to LeadingNumber, so a longer date value yields just its
    // year.
    case ItunesItem("day"): info.year = LeadingNumber(ItemText(source, item).substr(0, 4)); break;
    case FourCc("gnre"): {
      // gnre holds an ID3v1 genre index plus one, so a stored 18 names ID3 genre 17; a stored 0 is
      // ignored.
      std::vector<uint8_t> value = ItemValue(source, item, 2);
      if (value.size() == 2 && BigEndian16(value, 0) > 0)
        if (auto name = Id3GenreName(BigEndian16(value, 0) - 1)) info.genre = *name;
      break;
    }
    case FourCc("trkn"): {
      std::vector<uint8_t> value = ItemValue(source, item, 4);
      // trkn's value is 2 padding bytes, the track number, then the total; only bytes 2 and 3 are
      // read.
      if (value.size() == 4) info.track = static_cast<int32_t>(BigEndian16(value, 2));
      break;
    }
    default: break;
  }
}

// "meta" is a full box in MP4 files but a plain one in QuickTime files; a plain one starts
// directly with its "hdlr" child.
uint64_t MetaChildrenStart(ByteSource& source, const Box& meta) {
  // A full box has 4 bytes of version and flags first, so only a plain meta has the hdlr type at
  // bytes 4 to 7 of its content.
  std::vector<uint8_t> head = source.ReadExactly(meta.contentStart, 8);
  bool plain = head.size() == 8 && HasBytes(head, 4, "hdlr", 4);
  return meta.contentStart + (plain ? 0 : 4);
}

}  // namespace

uint64_t Mp4AacTrack::LengthMs() const {
  // Zero time scale or unknown duration gives 0 and avoids dividing by zero; duration 441000 at
  // scale 44100 gives 10000 ms.
  if (durationUnknown || timeScale == 0) return 0;
  return static_cast<uint64_t>(static_cast<double>(duration) * (1.0 / timeScale) * 1000.0);
}

bool HasFileTypeBox(ByteSource& source) {
  // Bytes 4 to 7 are the first box's type.
  std::vector<uint8_t> head = source.ReadExactly(0, 8);
  return HasBytes(head, 4, "ftyp", 4);
}

std::optional<Mp4AacTrack> FindFirstAacTrack(ByteSource& source) {
  auto moov = FindMovie(source);
  if (!moov) return std::nullopt;
  std::optional<Mp4AacTrack> found;
  ForEachChild(source, moov->contentStart, moov->end, [&](const Box& box) {
    // Each trak's result overwrites found, so the walk continues past traks that are not AAC and
    // stops at the first that is.
    if (box.type == FourCc("trak")) found = AacTrackOf(source, box);
    return !found;
  });
  return found;
}

std::optional<TagInfo> ReadMp4Metadata(ByteSource& source) {
  auto moov = FindMovie(source);
  if (!moov) return std::nullopt;
  auto meta = FindPath(source, *moov, {FourCc("udta"), FourCc("meta")});
  if (!meta) return std::nullopt;
  auto ilst = FindChild(source, MetaChildrenStart(source, *meta), meta->end, FourCc("ilst"));
  if (!ilst) return std::nullopt;
  TagInfo info;
  // Every ilst child goes to ReadItem; a later item setting the same field, as gnre and ©gen both
  // set genre, replaces the earlier value.
  ForEachChild(source, ilst->contentStart, ilst->end, [&](const Box& item) {
    ReadItem(source, item, info);
    return true;
  });
  return info;
}

}  // namespace mivo
