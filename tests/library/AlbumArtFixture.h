// Album folders for the album art tests: songs with and without tags and embedded pictures, cover
// files beside them, and what loading pictures needs on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>

#include "library/AlbumArt.h"
#include "library/AlbumCache.h"
#include "library/LibraryFixture.h"
#include "library/TagFixture.h"
#include "library/TagReader.h"
#include "platform/PictureDecoder.h"
#include "platform/Text.h"
#include "support/PictureFiles.h"
#include "pixels/Picture.h"
#include "pixels/SurfaceFixtures.h"

namespace mivo::test {

inline constexpr Rgba kRed{255, 0, 0};
inline constexpr Rgba kBlue{0, 0, 255};

inline std::string SolidJpeg(Rgba colour, int w = 16, int h = 16) { return EncodeJpeg(PixelGrid(w, h, colour)); }

// An MP3 whose ID3v2.3 tag holds the album and artist (when not empty) and an embedded JPEG (when
// not empty), followed by real MPEG audio frames.
inline std::string TaggedMp3(std::string_view album, std::string_view artist, std::string_view jpeg) {
  Bytes frames;
  if (!album.empty()) Append(frames, Id3Frame(3, "TALB", Id3Text(0, ToBytes(album))));
  if (!artist.empty()) Append(frames, Id3Frame(3, "TPE1", Id3Text(0, ToBytes(artist))));
  if (!jpeg.empty()) {
    Bytes apic = Concat({{0}, ToBytes("image/jpeg"), {0, 3, 0}, ToBytes(jpeg)});
    Append(frames, Id3Frame(3, "APIC", apic));
  }
  Bytes file = frames.empty() ? Bytes{} : Id3Tag(3, frames);
  Append(file, ReadFixture("cbr_mpeg1_l3.mp3"));
  return {file.begin(), file.end()};
}
inline std::string UntaggedMp3() { return TaggedMp3("", "", ""); }

// The centre pixel of a surface, as 8-bit red, green and blue from RGB565.
inline Rgba CentreColour(const Surface& surface) {
  const uint16_t pixel = surface.Row(surface.height() / 2)[surface.width() / 2];
  return {static_cast<uint8_t>((pixel >> 11) << 3), static_cast<uint8_t>(((pixel >> 5) & 63) << 2),
          static_cast<uint8_t>((pixel & 31) << 3)};
}

class AlbumArtFixture : public LibraryFixture {
 protected:
  AlbumArtFixture() {
    AddFolder("Program");
    record0.thumbnail = MakeSurface(2, 2, {0x1111, 0x1111, 0x1111, 0x1111});
    record0.scaleX = 0.5f;
  }

  void Put(std::string_view path, std::string_view bytes) { WriteFile(temp.path() / "fs" / path, bytes); }
  std::string Get(std::string_view path) const { return ReadFile(temp.path() / "fs" / path); }

  AlbumArtContext Context(std::u16string_view temporaryName) {
    return AlbumArtContext{files,  tags, pictures, TemporaryPicturePath(u"\\Program", temporaryName),
                           records, kCover, false, true};
  }

  // "mivo1.tag" of a folder as UTF-8 title and artist; nullopt when missing or broken.
  std::optional<std::pair<std::string, std::string>> StoredTexts(std::string_view folder) const {
    std::u16string title, artist;
    if (!ParseAlbumTexts(Get(std::string(folder) + "/mivo1.tag"), title, artist)) return std::nullopt;
    return std::make_pair(platform::text::ToUtf8(title), platform::text::ToUtf8(artist));
  }

  static constexpr int kCover = 8;
  Display display = MakeDisplay(64, 64);
  platform::PictureDecoder decoder;
  PictureContext pictures{display, files, decoder};
  TagReader tags{files};
  std::mutex records;
  Album record0;
  LogCapture log{temp.path() / "mivo.log"};
};

}  // namespace mivo::test
