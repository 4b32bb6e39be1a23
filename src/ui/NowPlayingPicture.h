// The Now Playing screen's cover and texts for the playing song: the picture beside the music, or
// the one embedded in the song (kept as "folder.jpg" for next time), and the song's tags. The cover
// shown is published as `CurrentAlbum`.
#pragma once

#include <string>
#include <string_view>

#include "library/TagInfo.h"
#include "library/TagReader.h"
#include "platform/DeviceFileSystem.h"
#include "platform/Registry.h"
#include "pixels/Picture.h"
#include "pixels/Surface.h"

namespace mivo {

struct NowPlayingPictureSetup {
  platform::DeviceFileSystem& files;
  TagReader& tags;  // the main thread's reader
  PictureContext& pictures;
  platform::Registry& registry;
  std::u16string programFolder;
  bool alwaysLoadEmbedded = false;  // "AlwaysLoadEmbedAlbumPic"
  bool rawPicture = true;           // "FastAlbumPic"
  int boxWidth = 0;                 // the Now Playing picture box
  int boxHeight = 0;
  const Surface* defaultCover = nullptr;  // shown when the song has no picture that decodes
};

struct NowPlayingCover {
  TagInfo tags;                 // an empty title replaced by the file name without its extension
  std::u16string picturePath;   // the picture shown; empty for the default cover
};

// The cover the Now Playing screen shows, and the song it was loaded for.
struct NowPlayingCoverState {
  std::u16string song;  // empty: no cover loaded yet
  Surface picture;
  NowPlayingCover cover;
};

// Loads the song's cover into `picture` (fitted inside the box), logging "Album Pic: %s", and
// publishes the picture's path as `CurrentAlbum` (empty for the default cover).
NowPlayingCover LoadNowPlayingPicture(NowPlayingPictureSetup& setup, std::u16string_view song, Surface& picture);

}  // namespace mivo
