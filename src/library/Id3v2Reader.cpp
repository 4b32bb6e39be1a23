#include "library/Id3v2Reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "library/ByteOrder.h"
#include "library/TagText.h"

namespace mivo {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint8_t kFlagExtendedHeader = 0x40;

enum class FrameKind { Other, Title, Artist, Album, Track, Picture, LegacyPicture };

struct FrameName {
  const char* v3;
  const char* v2;
  FrameKind kind;
};
constexpr std::array<FrameName, 5> kFrameNames{{
    {"TIT2", "TT2", FrameKind::Title},
    {"TPE1", "TP1", FrameKind::Artist},
    {"TALB", "TAL", FrameKind::Album},
    {"TRCK", "TRK", FrameKind::Track},
    {"APIC", "PIC", FrameKind::Picture},
}};

FrameKind KindOf(Bytes id, int version) {
  for (const FrameName& name : kFrameNames) {
    if (version >= 3 ? std::memcmp(id.data(), name.v3, 4) == 0 : std::memcmp(id.data(), name.v2, 3) == 0)
      return version < 3 && name.kind == FrameKind::Picture ? FrameKind::LegacyPicture : name.kind;
  }
  return FrameKind::Other;
}

// The first byte names the encoding; the rest is the text. nullopt for an encoding we cannot read.
std::optional<std::u16string> DecodeFrameText(Bytes content) {
  if (content.empty()) return std::nullopt;
  uint8_t encoding = content[0];
  Bytes text = content.subspan(1);
  std::u16string decoded;
  if (encoding == 0)
    decoded = DecodeAnsiText(text);
  else if (text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE)
    decoded = DecodeUtf16Text(text.subspan(2), false);
  else if (text.size() >= 2 && text[0] == 0xFE && text[1] == 0xFF)
    decoded = DecodeUtf16Text(text.subspan(2), true);
  else if (encoding == 2)
    decoded = DecodeUtf16Text(text, true);
  else if (encoding == 3)
    decoded = DecodeUtf8Text(text);
  else
    return std::nullopt;
  CutText(decoded, kTagTextCapacity);
  return decoded;
}

// Offset just past a text terminated in the frame's encoding (one zero byte, or two aligned ones
// for UTF-16); nullopt when the terminator is missing.
std::optional<size_t> SkipTerminated(Bytes content, size_t from, uint8_t encoding) {
  if (encoding == 1 || encoding == 2) {
    for (size_t i = from; i + 1 < content.size(); i += 2)
      if (content[i] == 0 && content[i + 1] == 0) return i + 2;
    return std::nullopt;
  }
  auto end = std::find(content.begin() + std::min(from, content.size()), content.end(), uint8_t{0});
  if (end == content.end()) return std::nullopt;
  return static_cast<size_t>(end - content.begin()) + 1;
}

bool MimeIsPng(Bytes mime) {
  auto slash = std::find(mime.begin(), mime.end(), uint8_t{'/'});
  if (mime.end() - slash < 4) return false;
  auto lower = [](uint8_t c) { return static_cast<uint8_t>(c | 0x20); };
  return lower(slash[1]) == 'p' && lower(slash[2]) == 'n' && lower(slash[3]) == 'g';
}

// Unsynchronisation puts a zero byte after each 0xFF that is followed by a byte of 0xE0 or more, so
// a stored JPEG's first APPn marker (FF D8 FF E0) shows it: FF D8 FF 00 E0.
bool IsUnsynchronisedJpeg(Bytes picture) { return picture.size() >= 4 && picture[3] == 0; }

std::vector<uint8_t> RemoveUnsynchronisation(Bytes bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
  }
  return out;
}

// The picture runs from the first byte that can start a PNG (0x89) or JPEG (0xFF) to the frame end.
std::optional<std::vector<uint8_t>> ExtractPicture(Bytes data, bool png, bool rawPicture) {
  auto start = std::find_if(data.begin(), data.end(), [png](uint8_t b) { return b == (png ? 0x89 : 0xFF); });
  if (start == data.end()) return std::nullopt;
  Bytes picture = data.subspan(start - data.begin());
  if (!png && !rawPicture && IsUnsynchronisedJpeg(picture)) return RemoveUnsynchronisation(picture);
  return std::vector<uint8_t>(picture.begin(), picture.end());
}

// APIC: encoding, MIME type, picture type, description, picture data.
std::optional<std::vector<uint8_t>> ReadApic(Bytes content, bool rawPicture) {
  if (content.size() < 4) return std::nullopt;
  uint8_t encoding = content[0];
  auto mimeEnd = SkipTerminated(content, 1, 0);
  if (!mimeEnd) return std::nullopt;
  auto dataStart = SkipTerminated(content, *mimeEnd + 1, encoding);
  if (!dataStart) return std::nullopt;
  Bytes data = content.subspan(*dataStart);
  bool png = MimeIsPng(content.subspan(1, *mimeEnd - 1)) || HasBytes(data, 0, "\x89PNG", 4);
  return ExtractPicture(data, png, rawPicture);
}

// PIC (version 2.2): encoding, three-letter image format, picture type, description, data. Both
// picture kinds are written as stored.
std::optional<std::vector<uint8_t>> ReadPic(Bytes content) {
  if (content.size() < 6) return std::nullopt;
  auto dataStart = SkipTerminated(content, 5, content[0]);
  if (!dataStart) return std::nullopt;
  Bytes data = content.subspan(*dataStart);
  auto start = std::find_if(data.begin(), data.end(), [](uint8_t b) { return b == 0xFF || b == 0x89; });
  if (start == data.end()) return std::nullopt;
  return std::vector<uint8_t>(start, data.end());
}

struct FrameReader {
  const Id3v2Options& options;
  TagInfo& info;
  std::optional<std::vector<uint8_t>>& picture;

  void Read(FrameKind kind, Bytes content) {
    switch (kind) {
      case FrameKind::Title:
      case FrameKind::Artist:
      case FrameKind::Album:
      case FrameKind::Track:
        ReadText(kind, content);
        break;
      case FrameKind::Picture:
        if (options.wantPicture)
          if (auto bytes = ReadApic(content, options.rawPicture)) picture = std::move(bytes);
        break;
      case FrameKind::LegacyPicture:
        if (options.wantPicture)
          if (auto bytes = ReadPic(content)) picture = std::move(bytes);
        break;
      case FrameKind::Other:
        break;
    }
  }

  void ReadText(FrameKind kind, Bytes content) {
    auto text = DecodeFrameText(content);
    if (!text) return;
    if (kind == FrameKind::Title) info.title = std::move(*text);
    if (kind == FrameKind::Artist) info.artist = std::move(*text);
    if (kind == FrameKind::Album) info.album = std::move(*text);
    if (kind == FrameKind::Track) info.track = LeadingNumber(*text);
  }
};

bool IsFrameIdByte(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Whether a frame walk that reaches `at` is still in step with the tag: at its end, in its padding,
// or at another frame header.
bool LandsOnFrame(Bytes body, size_t at) {
  if (at == body.size()) return true;
  if (at > body.size() || body.size() - at < 4) return false;
  if (body[at] == 0) return true;
  return std::all_of(body.begin() + at, body.begin() + at + 4, IsFrameIdByte);
}

// Version 2.4 stores frame sizes syncsafe, but some writers store them plain; take the reading
// that keeps the walk on frame boundaries.
uint32_t Version4FrameSize(Bytes body, size_t at) {
  uint32_t plain = BigEndian32(body, at + 4) & 0x7FFFFFFFu;
  bool syncsafeBytes = ((body[at + 4] | body[at + 5] | body[at + 6] | body[at + 7]) & 0x80) == 0;
  if (!syncsafeBytes) return plain;
  uint32_t syncsafe = Syncsafe32(body, at + 4);
  if (syncsafe == plain || LandsOnFrame(body, at + 10 + size_t{syncsafe})) return syncsafe;
  return LandsOnFrame(body, at + 10 + size_t{plain}) ? plain : syncsafe;
}

// Frame content as the text and picture readers expect it: without a data length indicator and
// without the frame's own unsynchronisation. nullopt for compressed or encrypted frames.
std::optional<std::vector<uint8_t>> Version4Content(Bytes content, uint8_t formatFlags) {
  if (formatFlags & 0x0C) return std::nullopt;
  if (formatFlags & 0x01) {
    if (content.size() < 4) return std::nullopt;
    content = content.subspan(4);
  }
  if (formatFlags & 0x02) return RemoveUnsynchronisation(content);
  return std::vector<uint8_t>(content.begin(), content.end());
}

void WalkVersion3And4(Bytes body, int version, FrameReader& reader) {
  size_t at = 0;
  while (body.size() - at > 10) {
    uint32_t size = version == 4 ? Version4FrameSize(body, at) : BigEndian32(body, at + 4) & 0x7FFFFFFFu;
    if (size == 0 || size > body.size() - at - 10) break;
    Bytes content = body.subspan(at + 10, size);
    FrameKind kind = KindOf(body.subspan(at, 4), version);
    uint8_t formatFlags = body[at + 9];
    if (kind != FrameKind::Other) {
      if (version == 4) {
        if (auto cleaned = Version4Content(content, formatFlags)) reader.Read(kind, *cleaned);
      } else if ((formatFlags & 0xC0) == 0) {
        reader.Read(kind, content);
      }
    }
    at += 10 + size_t{size};
  }
}

void WalkVersion2(Bytes body, FrameReader& reader) {
  size_t at = 0;
  while (body.size() - at > 6) {
    uint32_t size = BigEndian24(body, at + 3);
    if (size == 0 || size > body.size() - at - 6) break;
    FrameKind kind = KindOf(body.subspan(at, 3), 2);
    if (kind != FrameKind::Other) reader.Read(kind, body.subspan(at + 6, size));
    at += 6 + size_t{size};
  }
}

// Bytes of the extended header that precedes the frames; nullopt when it does not fit the tag.
std::optional<size_t> ExtendedHeaderLength(Bytes body, int version) {
  if (body.size() < 4) return std::nullopt;
  uint64_t length = version == 4 ? Syncsafe32(body, 0) : uint64_t{BigEndian32(body, 0)} + 4;
  if (length < 4 || length > body.size()) return std::nullopt;
  return static_cast<size_t>(length);
}

}  // namespace

std::optional<uint64_t> Id3v2TagLength(std::span<const uint8_t> header) {
  if (header.size() < kId3v2HeaderLength || !HasBytes(header, 0, "ID3", 3) || header[3] > 4)
    return std::nullopt;
  uint64_t length = kId3v2HeaderLength + Syncsafe32(header, 6);
  uint64_t smallest = header[3] >= 3 ? 20 : 16;
  if (length < smallest) return std::nullopt;
  return length;
}

bool ParseId3v2Tag(std::span<const uint8_t> tag, const Id3v2Options& options, TagInfo& info,
                   std::optional<std::vector<uint8_t>>& picture) {
  auto length = Id3v2TagLength(tag);
  if (!length || *length > tag.size()) return false;
  int version = tag[3];
  uint8_t flags = tag[5];
  Bytes body = tag.subspan(kId3v2HeaderLength, *length - kId3v2HeaderLength);
  if (version >= 3 && (flags & kFlagExtendedHeader)) {
    auto skip = ExtendedHeaderLength(body, version);
    if (!skip) return true;
    body = body.subspan(*skip);
  }
  FrameReader reader{options, info, picture};
  if (version >= 3)
    WalkVersion3And4(body, version, reader);
  else
    WalkVersion2(body, reader);
  return true;
}

}  // namespace mivo
