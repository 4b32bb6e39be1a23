// Shared by the tag reader's tests: byte builders for synthetic files and a device over a
// temporary folder holding copies of the committed fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"
#include "platform/DeviceFileSystem.h"

namespace mivo::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
// A literal with its embedded zero bytes (all but the terminator).
template <size_t N>
Bytes ToBytes(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}
inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }
inline void Append(Bytes& to, std::string_view more) { to.insert(to.end(), more.begin(), more.end()); }
inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) Append(all, part);
  return all;
}
inline Bytes BigEndian(uint64_t value, int width) {
  Bytes out;
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return out;
}
inline Bytes LittleEndian(uint64_t value, int width) {
  Bytes out;
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return out;
}
inline Bytes Syncsafe(uint32_t value) {
  return {static_cast<uint8_t>((value >> 21) & 0x7F), static_cast<uint8_t>((value >> 14) & 0x7F),
          static_cast<uint8_t>((value >> 7) & 0x7F), static_cast<uint8_t>(value & 0x7F)};
}

// An ID3v2 frame of version 2 (three-letter id) or 3/4 (four letters; sizes syncsafe in 4 unless
// `plainSize`).
inline Bytes Id3Frame(int version, std::string_view id, const Bytes& content, bool plainSize = false,
                      uint8_t formatFlags = 0) {
  Bytes frame = ToBytes(id);
  if (version == 2) {
    Append(frame, BigEndian(content.size(), 3));
  } else {
    Append(frame, version == 4 && !plainSize ? Syncsafe(static_cast<uint32_t>(content.size()))
                                             : BigEndian(content.size(), 4));
    frame.push_back(0);
    frame.push_back(formatFlags);
  }
  Append(frame, content);
  return frame;
}
inline Bytes Id3Tag(int version, const Bytes& frames, size_t padding = 16, uint8_t flags = 0) {
  Bytes tag = ToBytes("ID3");
  tag.push_back(static_cast<uint8_t>(version));
  tag.push_back(0);
  tag.push_back(flags);
  Append(tag, Syncsafe(static_cast<uint32_t>(frames.size() + padding)));
  Append(tag, frames);
  tag.insert(tag.end(), padding, 0);
  return tag;
}
// A text frame's content: the encoding byte, then the encoded text.
inline Bytes Id3Text(uint8_t encoding, const Bytes& encoded) {
  Bytes content{encoding};
  Append(content, encoded);
  return content;
}

// FLAC's STREAMINFO block content.
inline Bytes FlacStreamInfo(uint32_t rate, int channels, int bits, uint64_t samples) {
  Bytes info = Concat({BigEndian(4096, 2), BigEndian(4096, 2), BigEndian(0, 3), BigEndian(0, 3)});
  info.push_back(static_cast<uint8_t>(rate >> 12));
  info.push_back(static_cast<uint8_t>(rate >> 4));
  info.push_back(static_cast<uint8_t>(((rate & 0x0F) << 4) | ((channels - 1) << 1) | ((bits - 1) >> 4)));
  info.push_back(static_cast<uint8_t>((((bits - 1) & 0x0F) << 4) | ((samples >> 32) & 0x0F)));
  Append(info, BigEndian(samples & 0xFFFFFFFF, 4));
  Append(info, Bytes(16, 0xAB));  // MD5
  return info;
}

// A Vorbis comment list: the vendor string, the field count (the real one unless given), the fields.
inline Bytes VorbisCommentList(const std::vector<std::string>& fields, int64_t count = -1) {
  Bytes list = LittleEndian(6, 4);
  Append(list, "vendor");
  Append(list, LittleEndian(count < 0 ? fields.size() : static_cast<uint64_t>(count), 4));
  for (const std::string& field : fields) {
    Append(list, LittleEndian(field.size(), 4));
    Append(list, field);
  }
  return list;
}

// The FLAC picture structure: a PICTURE block's content, or base64-encoded a METADATA_BLOCK_PICTURE
// comment.
inline Bytes FlacPictureStructure(uint32_t type, std::string_view mime, std::string_view data) {
  Bytes structure = Concat({BigEndian(type, 4), BigEndian(mime.size(), 4), ToBytes(mime), BigEndian(5, 4),
                            ToBytes("Cover"), BigEndian(16, 4), BigEndian(16, 4), BigEndian(24, 4), BigEndian(0, 4),
                            BigEndian(data.size(), 4)});
  Append(structure, data);
  return structure;
}

inline std::string Base64(const Bytes& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) group |= uint32_t{bytes[i + 1]} << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k)
      text += i + k <= bytes.size() ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

inline std::filesystem::path FixturePath(std::string_view name) {
  return std::filesystem::path(MIVO_SOURCE_DIR) / "tests" / "fixtures" / "tags" / name;
}

// A device whose root is a fresh folder; fixtures and synthetic files are put into its "\Music".
class FixtureDevice {
 public:
  FixtureDevice() : fileSystem_(folder_.path(), diagnostics_) {
    std::filesystem::create_directories(folder_.path() / "Music");
  }
  platform::DeviceFileSystem& FileSystem() { return fileSystem_; }

  std::u16string AddFixture(std::string_view name) {
    std::filesystem::copy_file(FixturePath(name), folder_.path() / "Music" / name);
    return DevicePath(name);
  }
  std::u16string AddFile(std::string_view name, const Bytes& bytes) {
    WriteFile(folder_.path() / "Music" / name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return DevicePath(name);
  }
  std::filesystem::path HostPath(std::string_view name) const { return folder_.path() / "Music" / name; }
  static std::u16string DevicePath(std::string_view name) {
    std::u16string path = u"\\Music\\";
    for (char c : name) path.push_back(static_cast<char16_t>(c));
    return path;
  }

 private:
  TempDir folder_;
  platform::Diagnostics diagnostics_;
  platform::DeviceFileSystem fileSystem_;
};

inline Bytes ReadFixture(std::string_view name) {
  std::string text = ReadFile(FixturePath(name));
  return Bytes(text.begin(), text.end());
}

}  // namespace mivo::test
