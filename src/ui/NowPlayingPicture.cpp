#include "ui/NowPlayingPicture.h"

#include "platform/DebugLog.h"
#include "library/AlbumArt.h"
#include "library/PathHelpers.h"
#include "playback/NowPlayingPublisher.h"
#include "pixels/SurfaceCopy.h"

namespace mivo {

namespace {

// The picture to show and the song's tags: the embedded picture when asked for or when the folder
// has none, else the folder's own.
std::u16string FindPictureAndReadTags(NowPlayingPictureSetup& setup, std::u16string_view song, TagInfo& info) {
  const std::u16string temporaryFile = TemporaryPicturePath(setup.programFolder, kNowPlayingPictureFile);
  const std::u16string_view folder = FolderOf(song);
  std::u16string picture;
  const bool found = FindAlbumArt(setup.files, folder, picture, temporaryFile);
  if (found && !setup.alwaysLoadEmbedded) {
    GetMInfo(setup.tags, song, info, setup.rawPicture, {});
    return picture;
  }
  setup.files.Delete(temporaryFile);
  GetMInfo(setup.tags, song, info, setup.rawPicture, temporaryFile);
  if (setup.files.Exists(temporaryFile)) {
    SaveFolderPicture(setup.files, temporaryFile, folder);
    return temporaryFile;
  }
  // Asked for the embedded picture of a song that has none: the folder's picture still shows.
  return found ? picture : temporaryFile;
}

}  // namespace

NowPlayingCover LoadNowPlayingPicture(NowPlayingPictureSetup& setup, std::u16string_view song, Surface& picture) {
  NowPlayingCover cover;
  std::u16string path = FindPictureAndReadTags(setup, song, cover.tags);
  DebugLine(u"Album Pic: %s", path);
  if (LoadPicture(setup.pictures, picture, path, kFitInside, setup.boxWidth, setup.boxHeight)) {
    cover.picturePath = std::move(path);
  } else if (setup.defaultCover == nullptr || !Copy(picture, *setup.defaultCover, 0, 0, 0, 0, 0)) {
    picture.MarkEmpty();
  }
  if (cover.tags.title.empty()) cover.tags.title = SongListTitle(cover.tags, song);
  PublishCover(setup.registry, setup.programFolder, cover.picturePath);
  return cover;
}

}  // namespace mivo
