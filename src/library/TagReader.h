// Opens one music file, recognises its stream type from its content, and gives its duration and its
// tags. The program keeps one reader per thread that reads tags and reuses it for every file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/TagInfo.h"
#include "platform/AudioCompressionManager.h"
#include "platform/DeviceFileSystem.h"

namespace mivo {

enum class StreamType : uint8_t { None = 0, Mpeg = 1, Wav = 3, Aac = 4, Flac = 5, Ogg = 6 };

// What the reader learned about the open file's stream.
struct StreamInfo {
  StreamType type = StreamType::None;
  int mpegVersion = 0;  // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
  int layer = 0;
  int channels = 0;
  uint32_t sampleRate = 0;  // Hz
  uint32_t bitrate = 0;     // kbit/s
  uint32_t frameLength = 0;
  uint32_t samplesPerFrame = 0;
  // Total samples for MPEG, WAV, FLAC and Ogg (at 48 kHz for Opus, without its pre-skip);
  // milliseconds for AAC and MP4.
  uint64_t length = 0;
};

class TagReader {
 public:
  explicit TagReader(platform::DeviceFileSystem& fileSystem);
  ~TagReader();
  TagReader(const TagReader&) = delete;
  TagReader& operator=(const TagReader&) = delete;

  // Closes what was open, then tries FLAC, Ogg (Vorbis, Opus or FLAC), MPEG audio, WAV, and (for
  // .mp4, .m4a, .aac and .3gp names) AAC/MP4. FLAC and Ogg go first because their marks are
  // certain, while an MPEG frame pair can turn up by chance in their audio. False when the file
  // cannot be read or none of them recognises it.
  bool Open(std::u16string_view devicePath);
  void Close();

  // Whole seconds (at most the largest int); 0 when nothing is open.
  int DurationSeconds() const;
  // Fills the fields the file's tags hold (MP4 metadata; the Vorbis comments of FLAC and Ogg;
  // else ID3v2, else ID3v1; Ogg files have no ID3 tags). With a `picturePath`, an embedded cover is
  // written there; `rawPicture` writes an unsynchronised JPEG as stored. False when no tag was
  // found or no file is open.
  bool ReadTags(TagInfo& info, bool rawPicture, std::u16string_view picturePath);

  const StreamInfo& Stream() const { return stream_; }
  // The path given to the last successful Open; empty otherwise.
  const std::u16string& Path() const { return path_; }

 private:
  struct OpenFile;

  bool OpenFlac();
  bool OpenOgg();
  bool OpenMpeg();
  bool OpenWav();
  bool OpenAac();
  bool ReadId3Tags(TagInfo& info, bool rawPicture, std::u16string_view picturePath);

  platform::DeviceFileSystem& fileSystem_;
  platform::AudioCompressionManager compressionManager_;
  std::unique_ptr<OpenFile> open_;
  std::u16string path_;
  StreamInfo stream_;
};

// The title a song gets in the lists: its tag title, else its file name without the folder and the
// last four characters (the extension and its dot; all five of ".flac" and ".opus"), at most 259
// characters.
std::u16string SongListTitle(const TagInfo& tags, std::u16string_view path);

}  // namespace mivo
