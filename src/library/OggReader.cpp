#include "library/OggReader.h"

#include <span>

#include "library/AudioRange.h"
#include "library/ByteOrder.h"
#include "library/FlacPicture.h"
#include "library/FlacReader.h"
#include "library/OggPages.h"
#include "library/VorbisComment.h"

namespace mivo {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr uint32_t kOpusRate = 48000;
// Streams begun before the audio one, such as a video stream that a file multiplexes with it.
constexpr int kMaxBeginningPages = 16;
// Largest comment header read: room for a picture of several megabytes in base64.
constexpr size_t kMaxCommentPacket = 24u << 20;
// Header packets of an Ogg FLAC stream looked at for pictures.
constexpr int kMaxFlacHeaderPackets = 64;

constexpr size_t kVorbisIdLength = 30;
constexpr size_t kOpusHeadLength = 19;
constexpr size_t kOggFlacIdLength = 13 + 4 + kFlacStreamInfoLength;
constexpr uint8_t kFlacVorbisCommentBlock = 4;
constexpr uint8_t kFlacPictureBlock = 6;

// The first packet of a stream's first page; identification headers fit on it.
std::optional<Bytes> FirstPacket(const OggPage& page) {
  size_t length = 0;
  for (uint8_t segment : page.Lacing()) {
    length += segment;
    if (segment < 255) return page.Body().first(length);
  }
  return std::nullopt;
}

// Fills `stream` from an identification header; false (with `stream` half filled) for any other
// packet.
bool Identify(Bytes packet, OggStream& stream) {
  if (packet.size() >= kVorbisIdLength && HasBytes(packet, 0, "\x01vorbis", 7) && LittleEndian32(packet, 7) == 0 &&
      (packet[29] & 1) != 0) {
    stream.codec = OggCodec::Vorbis;
    stream.channels = packet[11];
    stream.sampleRate = LittleEndian32(packet, 12);
    int32_t nominal = static_cast<int32_t>(LittleEndian32(packet, 20));
    stream.bitrate = nominal > 0 ? static_cast<uint32_t>(nominal) / 1000 : 0;
  } else if (packet.size() >= kOpusHeadLength && HasBytes(packet, 0, "OpusHead", 8) && (packet[8] >> 4) == 0) {
    stream.codec = OggCodec::Opus;
    stream.channels = packet[9];
    stream.preSkip = LittleEndian16(packet, 10);
    stream.inputSampleRate = LittleEndian32(packet, 12);
    stream.sampleRate = kOpusRate;
  } else if (packet.size() >= kOggFlacIdLength && HasBytes(packet, 0, "\x7F" "FLAC\x01", 6) &&
             HasBytes(packet, 9, "fLaC", 4) && (packet[13] & 0x7F) == 0) {
    auto info = ParseFlacStreamInfo(packet.subspan(17));
    if (!info) return false;
    stream.codec = OggCodec::Flac;
    stream.channels = info->channels;
    stream.sampleRate = info->sampleRate;
    stream.sampleCount = info->totalSamples;
  } else {
    return false;
  }
  return stream.channels > 0 && stream.sampleRate > 0;
}

// The stream's Vorbis comment list inside its comment header packet.
std::optional<Bytes> CommentOf(OggCodec codec, Bytes packet) {
  switch (codec) {
    case OggCodec::Vorbis:
      if (HasBytes(packet, 0, "\x03vorbis", 7)) return packet.subspan(7);
      break;
    case OggCodec::Opus:
      if (HasBytes(packet, 0, "OpusTags", 8)) return packet.subspan(8);
      break;
    case OggCodec::Flac:
      if (packet.size() >= 4 && (packet[0] & 0x7F) == kFlacVorbisCommentBlock) return packet.subspan(4);
      break;
  }
  return std::nullopt;
}

bool IsLastFlacBlock(Bytes packet) { return packet.empty() || (packet[0] & 0x80) != 0; }

// Ogg FLAC carries each further metadata block in a header packet of its own.
void OfferFlacPictures(OggPacketReader& packets, Bytes commentPacket, CoverChoice& covers) {
  if (IsLastFlacBlock(commentPacket)) return;
  for (int i = 0; i < kMaxFlacHeaderPackets && !covers.HasFrontCover(); ++i) {
    auto packet = packets.Next(kMaxCommentPacket);
    if (!packet || packet->empty()) return;
    if (((*packet)[0] & 0x7F) == kFlacPictureBlock && packet->size() >= 8 && covers.Wants(BigEndian32(*packet, 4)))
      covers.Offer(Bytes(*packet).subspan(4));
    if (IsLastFlacBlock(*packet)) return;
  }
}

}  // namespace

std::optional<OggStream> ReadOggStream(ByteSource& source) {
  OggStream stream;
  std::optional<OggPage> first;
  uint64_t at = 0;
  for (int i = 0; i < kMaxBeginningPages; ++i) {
    auto page = ReadOggPage(source, at);
    if (!page || !page->BeginsStream()) return std::nullopt;
    auto packet = FirstPacket(*page);
    OggStream candidate;
    if (packet && Identify(*packet, candidate)) {
      stream = candidate;
      first = std::move(page);
      break;
    }
    at = page->End();
  }
  if (!first) return std::nullopt;
  stream.serial = first->Serial();
  stream.firstPage = first->offset;
  // Ogg FLAC's header usually knows the length; the last granule position is needed otherwise.
  if (stream.sampleCount == 0) {
    if (auto last = FindLastOggPage(source, stream.serial, first->End())) {
      uint64_t granule = last->Granule();
      stream.sampleCount = granule > stream.preSkip ? granule - stream.preSkip : 0;
    }
  }
  if (stream.bitrate == 0)
    stream.bitrate = KilobitsPerSecond(source.Size() - first->End(), stream.sampleCount, stream.sampleRate);
  return stream;
}

bool ReadOggTags(ByteSource& source, const OggStream& stream, bool wantPicture, TagInfo& info,
                 std::optional<std::vector<uint8_t>>& picture) {
  OggPacketReader packets(source, stream.serial, stream.firstPage);
  if (!packets.Next(kOggMaxPage)) return false;  // the identification header
  auto packet = packets.Next(kMaxCommentPacket);
  if (!packet) return false;
  auto comment = CommentOf(stream.codec, *packet);
  if (!comment) return false;
  CoverChoice covers;
  if (!ParseVorbisComment(*comment, info, wantPicture ? &covers : nullptr)) return false;
  if (wantPicture && stream.codec == OggCodec::Flac) OfferFlacPictures(packets, *packet, covers);
  if (wantPicture) picture = std::move(covers.Picture());
  return true;
}

}  // namespace mivo
