/*
 * Serves the album list's rows their cover pictures and title and artist texts by reading each
 * album folder's stored files through the file system held since construction.
 */
#include "ui/AlbumRowPictures.h"

#include "library/AlbumCache.h"
#include "library/LibraryState.h"

namespace mivo {

bool AlbumRowPictures::LoadRowPicture(std::u16string_view folder, Surface& picture) {
  return ReadThumbnail(folder, picture, files_);
}

bool AlbumRowPictures::LoadRowTexts(std::u16string_view folder, std::u16string& title, std::u16string& artist) {
  Album album;
  album.folderPath = folder;
  // When the read fails, title and artist keep whatever the caller passed in.
  if (!ReadAlbumTexts(album, files_)) return false;
  title = std::move(album.title);
  artist = std::move(album.artist);
  return true;
}

}  // namespace mivo
