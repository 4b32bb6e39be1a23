/*
 * Recognizes a music file by trying readers in a fixed order: FLAC, Ogg, MPEG, WAV, then AAC only
 * for an AAC-family extension. The first reader that accepts the file sets stream_ and may keep
 * its stream state in OpenFile. ReadTags picks the tag reader by that state, DurationSeconds reads
 * stream_, and Close clears all of it. Tags and duration therefore apply only between a successful
 * Open and the next Open or Close.
 */
#include "library/TagReader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "library/AacDecoder.h"
#include "library/AacStreamReader.h"
#include "library/ByteSource.h"
#include "library/FileTypes.h"
#include "library/FlacReader.h"
#include "library/Id3v1Reader.h"
#include "library/Id3v2Reader.h"
#include "library/MpegAudioScanner.h"
#include "library/Mp4Reader.h"
#include "library/OggReader.h"
#include "library/WavReader.h"

namespace mivo {
namespace {

constexpr size_t kRecognitionBytes = 4096;
constexpr size_t kListTitleCapacity = 259;

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Compares the last four characters upper-cased, so "song.m4a" matches ".M4A"; a path under four
// characters never matches.
bool HasAacExtension(std::u16string_view path) {
  if (path.size() < 4) return false;
  std::u16string ext;
  for (char16_t c : path.substr(path.size() - 4)) ext.push_back(AsciiUpper(c));
  return ext == u".MP4" || ext == u".M4A" || ext == u".AAC" || ext == u".3GP";
}

// A stream whose length is counted in samples; the MPEG fields stay empty.
StreamInfo SampledStream(StreamType type, int channels, uint32_t sampleRate, uint32_t bitrate, uint64_t samples) {
  StreamInfo stream;
  stream.type = type;
  stream.channels = channels;
  stream.sampleRate = sampleRate;
  stream.bitrate = bitrate;
  stream.length = samples;
  return stream;
}

}  // namespace

// The open file and the state that the stream type keeps while it is open.
struct TagReader::OpenFile {
  // Members are built in declaration order, so `file` exists before `source` is made from it.
  explicit OpenFile(platform::BufferedFile opened) : file(std::move(opened)), source(file) {}
  platform::BufferedFile file;
  FileSource source;
  std::optional<WavStream> wav;
  std::optional<FlacStream> flac;
  std::optional<OggStream> ogg;
};

TagReader::TagReader(platform::DeviceFileSystem& fileSystem) : fileSystem_(fileSystem) {}
TagReader::~TagReader() = default;

bool TagReader::Open(std::u16string_view devicePath) {
  // Closing first means a failed Open leaves no state from the previous file.
  Close();
  platform::BufferedFile file = fileSystem_.OpenFile(devicePath, "rb");
  if (!file.IsOpen()) return false;
  open_ = std::make_unique<OpenFile>(std::move(file));
  // The order decides which reader claims a file more than one would accept; AAC comes last and is
  // tried only by extension.
  if (OpenFlac() || OpenOgg() || OpenMpeg() || OpenWav() || (HasAacExtension(devicePath) && OpenAac())) {
    path_ = devicePath;
    return true;
  }
  Close();
  return false;
}

void TagReader::Close() {
  open_.reset();
  path_.clear();
  stream_ = StreamInfo{};
}

bool TagReader::OpenFlac() {
  auto flac = ReadFlacStream(open_->source);
  if (!flac) return false;
  stream_ = SampledStream(StreamType::Flac, flac->info.channels, flac->info.sampleRate, flac->bitrate,
                          flac->info.totalSamples);
  open_->flac = std::move(flac);
  return true;
}

bool TagReader::OpenOgg() {
  auto ogg = ReadOggStream(open_->source);
  if (!ogg) return false;
  stream_ = SampledStream(StreamType::Ogg, ogg->channels, ogg->sampleRate, ogg->bitrate, ogg->sampleCount);
  open_->ogg = std::move(ogg);
  return true;
}

bool TagReader::OpenMpeg() {
  // A file shorter than kRecognitionBytes fills only `read` bytes, and only those are examined.
  std::array<uint8_t, kRecognitionBytes> head{};
  size_t read = open_->source.ReadAt(0, head);
  if (!LooksLikeMpegAudio(std::span(head).first(read))) return false;
  auto mpeg = ScanMpegStream(open_->source);
  if (!mpeg) return false;
  const MpegFrameHeader& frame = mpeg->firstFrame;
  stream_ = StreamInfo{StreamType::Mpeg, frame.version, frame.layer, frame.channels, frame.sampleRate,
                       mpeg->bitrate, frame.frameLength, frame.samplesPerFrame, mpeg->sampleCount};
  return true;
}

bool TagReader::OpenWav() {
  auto wav = ReadWavStream(open_->source, compressionManager_);
  if (!wav) return false;
  stream_ = SampledStream(StreamType::Wav, wav->channels, wav->sampleRate, wav->bitrate, wav->sampleCount);
  open_->wav = std::move(wav);
  return true;
}

bool TagReader::OpenAac() {
  // Starts from an empty description, so an MP4 track sets only the length and the bitrate stays
  // 0.
  stream_ = StreamInfo{};
  stream_.type = StreamType::Aac;
  // An MP4 whose first AAC track the decoder does not accept falls through to reading the bytes as
  // a raw AAC stream.
  if (HasFileTypeBox(open_->source)) {
    auto track = FindFirstAacTrack(open_->source);
    if (track && AacDecoder::AcceptsConfig(track->decoderConfig)) {
      stream_.length = track->LengthMs();
      return true;
    }
  }
  auto aac = ReadAacStream(open_->source);
  if (!aac) return false;
  stream_.bitrate = aac->bitrate / 1000;
  stream_.length = aac->lengthMs;
  return true;
}

int TagReader::DurationSeconds() const {
  double seconds = 0;
  switch (stream_.type) {
    case StreamType::Aac:
      seconds = static_cast<double>(stream_.length) * 0.001;
      break;
    case StreamType::Mpeg:
    case StreamType::Wav:
    case StreamType::Flac:
    case StreamType::Ogg:
      // Sample-counted types divide by the rate: 480000 samples at 48000 Hz give 10 s, and a zero
      // rate leaves 0. The cast below truncates, so 215.5 s gives 215.
      if (stream_.sampleRate != 0) seconds = static_cast<double>(stream_.length) / stream_.sampleRate;
      break;
    case StreamType::None:
      break;
  }
  // A damaged header can claim a sample count that no int holds in seconds.
  return static_cast<int>(std::min(seconds, static_cast<double>(std::numeric_limits<int>::max())));
}

bool TagReader::ReadTags(TagInfo& info, bool rawPicture, std::u16string_view picturePath) {
  if (!open_) return false;
  if (open_->flac || open_->ogg) {
    std::optional<std::vector<uint8_t>> picture;
    // An empty picturePath means no picture is wanted; otherwise a found picture overwrites the
    // file at that path.
    const bool wantPicture = !picturePath.empty();
    const bool found = open_->flac ? ReadFlacTags(open_->source, *open_->flac, wantPicture, info, picture)
                                   : ReadOggTags(open_->source, *open_->ogg, wantPicture, info, picture);
    if (picture) fileSystem_.ReplaceFile(picturePath, *picture);
    // Some taggers give FLAC files ID3 tags instead of a comment block.
    if (found || open_->ogg) return found;
  }
  // MP4 metadata replaces every field of `info` at once. Without it, as for other files, the ID3
  // tags are read.
  if (stream_.type == StreamType::Aac && HasFileTypeBox(open_->source)) {
    if (auto metadata = ReadMp4Metadata(open_->source)) {
      info = std::move(*metadata);
      return true;
    }
  }
  return ReadId3Tags(info, rawPicture, picturePath);
}

bool TagReader::ReadId3Tags(TagInfo& info, bool rawPicture, std::u16string_view picturePath) {
  ByteSource& source = open_->source;
  std::vector<uint8_t> header = source.ReadExactly(0, kId3v2HeaderLength);
  // No length means no ID3v2 header. An empty result from ReadExactly skips parsing and goes on to
  // ID3v1.
  if (auto length = Id3v2TagLength(header)) {
    std::vector<uint8_t> tag = source.ReadExactly(0, static_cast<size_t>(*length));
    std::optional<std::vector<uint8_t>> picture;
    Id3v2Options options{!picturePath.empty(), rawPicture};
    if (!tag.empty() && ParseId3v2Tag(tag, options, info, picture)) {
      if (picture) fileSystem_.ReplaceFile(picturePath, *picture);
      return true;
    }
  }
  // ID3v1 is the last kId3v1Length bytes, and it is tried when no ID3v2 tag parsed.
  if (source.Size() < kId3v1Length) return false;
  return ParseId3v1Tag(source.ReadExactly(source.Size() - kId3v1Length, kId3v1Length), info);
}

std::u16string SongListTitle(const TagInfo& tags, std::u16string_view path) {
  std::u16string title;
  if (!tags.title.empty()) {
    title = tags.title;
  } else {
    size_t slash = path.rfind(u'\\');
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    // The last four characters, or the whole of a longer music extension such as ".flac".
    const size_t extension = std::max<size_t>(MusicExtensionLength(name), 4);
    // For "Song.flac", if MusicExtensionLength counts five characters, five go and the title is
    // "Song". A smaller count still cuts four, and a name no longer than the cut gives an empty
    // title.
    title = name.substr(0, name.size() >= extension ? name.size() - extension : 0);
  }
  // Tag titles and file names alike are cut to kListTitleCapacity code units.
  if (title.size() > kListTitleCapacity) title.resize(kListTitleCapacity);
  return title;
}

}  // namespace mivo
