/*
 * Finds an album's cover beside its music or takes the picture embedded in a song's tags, gets the
 * album's title and artist, and fills the album record's thumbnail. FillAlbum drives one fill in a
 * private working copy. FindAlbumArt picks the picture path, or else the thread's temporary file.
 * ReadAlbumTexts or WriteAlbumTextsFromFirstSong supplies the texts and may extract the embedded
 * picture into that file. LoadThumbnail decodes the picture, SaveFolderPicture keeps an extracted
 * one as "folder.jpg", and Publish moves the result into the shared record under the records lock.
 * `artCached` is a plain byte reached through std::atomic_ref, so one thread can read it while
 * another stores it.
 */
#include "library/AlbumArt.h"

#include <atomic>
#include <utility>

#include "platform/DebugLog.h"
#include "library/AlbumCache.h"
#include "library/FileTypes.h"
#include "library/PathHelpers.h"
#include "pixels/Scale.h"
#include "pixels/SurfaceCopy.h"

namespace mivo {

namespace {

// Checked in this order; the first name that exists as a file wins, so "folder.jpg" beats
// "cover.jpg" in the same folder.
constexpr std::u16string_view kFixedCoverNames[] = {u"folder.jpg", u"cover.jpg", u"folder.jpeg"};
// Wildcard patterns handed to Find; for each, only the first non-directory match is used, and
// "Large" is tried before "Small".
constexpr std::u16string_view kAlbumArtPatterns[] = {u"AlbumArt_*_Large.jpg", u"AlbumArt_*_Small.jpg"};
// Where a new "folder.jpg" is put together before it takes its name; hidden on the device.
constexpr std::u16string_view kFolderPictureStaging = u".folder.jpg.new";

// While an atomic_ref to a byte is in use, every access to that byte must go through one. The
// const_cast lets the const reader ArtCachedOf build one as well.
std::atomic_ref<uint8_t> ArtCachedRef(const Album& album) {
  return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(album.artCached));
}

std::optional<std::u16string> FirstMatch(const platform::DeviceFileSystem& files, std::u16string_view folder,
                                         std::u16string_view pattern) {
  // The hit is whatever entry the enumeration gives first, not the first by name.
  auto finder = files.Find(PathInFolder(folder, pattern));
  platform::FindData entry;
  while (finder.Next(entry)) {
    if (!entry.IsDirectory()) return PathInFolder(folder, entry.name);
  }
  return std::nullopt;
}

void FillTextsFromTags(Album& album, const TagInfo& info) {
  // Copies at most kTagTextCapacity characters; a longer tag text is cut there and a shorter one
  // is copied whole.
  album.title.assign(info.album, 0, kTagTextCapacity);
  album.artist.assign(info.artist, 0, kTagTextCapacity);
}

void UseDefaultCover(Album& work, const Album& record0) {
  // If copying the default cover fails, the thumbnail is marked empty, but the scale factors are
  // still taken from record 0.
  if (!Copy(work.thumbnail, record0.thumbnail, 0, 0, 0, 0, 0)) work.thumbnail.MarkEmpty();
  work.scaleX = record0.scaleX;
  work.scaleY = record0.scaleY;
}

bool LoadThumbnail(AlbumArtContext& context, Album& work, const std::u16string& picture) {
  const int size = context.coverSize;
  // Without textures, the picture is decoded straight into the thumbnail, fitted inside size by
  // size.
  if (!context.textures) return LoadPicture(context.pictures, work.thumbnail, picture, kFitInside, size, size);
  Surface decoded;
  // The size check comes before the two divisions below. With size 0, a successful decode would
  // otherwise divide by zero.
  if (!LoadPicture(context.pictures, decoded, picture, kFitInside, size, size) || size <= 0) return false;
  // With textures, the fitted picture is stretched to the full square. The scale factors keep the
  // part of the square the real picture covers: with size 128 and a decoded 128×96, scaleX is 1.0
  // and scaleY is 0.75.
  if (!Scale(context.pictures.display.pixelFormat(), work.thumbnail, decoded, size, size, false, false)) return false;
  work.scaleX = static_cast<float>(decoded.width()) / static_cast<float>(size);
  work.scaleY = static_cast<float>(decoded.height()) / static_cast<float>(size);
  return true;
}

// Moves the working copy's texts and thumbnail into the record and marks it, unless (for the
// worker) someone marked it first.
void Publish(AlbumArtContext& context, Album& album, Album& work, uint8_t cachedValue) {
  // One mutex is shared by every filling thread, so the worker's check below and a main-thread
  // publish cannot interleave.
  std::lock_guard lock(context.records);
  // Only the worker gives way; the main thread's kArtCachedNow publishes even over a record the
  // worker already filled.
  if (cachedValue == kArtCachedByWorker && ArtCachedRef(album).load(std::memory_order_acquire) != 0) return;
  album.title = std::move(work.title);
  album.artist = std::move(work.artist);
  // Swapped, not moved: the record's old thumbnail ends up in the working copy, which is discarded
  // when FillAlbum returns.
  std::swap(album.thumbnail, work.thumbnail);
  album.scaleX = work.scaleX;
  album.scaleY = work.scaleY;
  // Stored last with release, so a reader that acquires a non-zero value also sees the texts and
  // the thumbnail stored above.
  ArtCachedRef(album).store(cachedValue, std::memory_order_release);
}

// Both steps, the worker's and the main thread's. `giveWay` stops the work as soon as the record is
// found filled by someone else.
void FillAlbum(AlbumArtContext& context, Album& album, const Album& record0, uint8_t cachedValue) {
  const bool giveWay = cachedValue == kArtCachedByWorker;
  // Read without the lock, this only cuts the work short; Publish checks again under the lock
  // before writing.
  auto filledMeanwhile = [&] { return giveWay && ArtCachedOf(album) != 0; };
  Album work;
  // Only the folder path is taken from the shared record; everything else is computed in the copy.
  work.folderPath = album.folderPath;
  std::u16string picture;
  // When nothing is found, `picture` holds the temporary file, and the rest of this function
  // decodes from that path.
  const bool found = FindAlbumArt(context.files, work.folderPath, picture, context.temporaryFile);
  const bool hasTexts = ReadAlbumTexts(work, context.files);
  // With texts from "mivo1.tag" and no cover file, nothing will extract into the temporary file.
  // Deleting it keeps a picture left there by an earlier album from being taken for this one.
  if (hasTexts && !found) context.files.Delete(context.temporaryFile);
  if (filledMeanwhile()) return;
  if (!hasTexts) {
    // Reads the first song's tags, writes "mivo1.tag", and, when `found` is false, extracts the
    // embedded picture into the temporary file.
    WriteAlbumTextsFromFirstSong(context.files, context.tags, work, found, context.temporaryFile,
                                 context.rawPicture);
  }
  if (filledMeanwhile()) return;
  if (!giveWay) DebugLine(u"AF Pic: %s", picture);
  if (LoadThumbnail(context, work, picture)) {
    // A picture that decoded from the temporary file is kept beside the music, so FindAlbumArt
    // finds it directly next time.
    if (!found) SaveFolderPicture(context.files, picture, work.folderPath);
  } else {
    UseDefaultCover(work, record0);
  }
  Publish(context, album, work, cachedValue);
}

}  // namespace

std::u16string TemporaryPicturePath(std::u16string_view programFolder, std::u16string_view name) {
  std::u16string path(programFolder);
  path += u'\\';
  path += name;
  return path;
}

std::u16string PathInFolder(std::u16string_view folder, std::u16string_view name) {
  if (IsDeviceRoot(folder)) folder = {};
  // With the root emptied, the result is a single backslash followed by the name.
  return TemporaryPicturePath(folder, name);
}

bool FindAlbumArt(const platform::DeviceFileSystem& files, std::u16string_view folder, std::u16string& picture,
                  std::u16string_view temporaryFile) {
  for (const std::u16string_view name : kFixedCoverNames) {
    std::u16string path = PathInFolder(folder, name);
    // Exists matches the name in any case; the enumeration confirms it is a file.
    if (files.Exists(path) && !files.IsDirectory(path)) {
      picture = std::move(path);
      return true;
    }
  }
  for (const std::u16string_view pattern : kAlbumArtPatterns) {
    if (auto path = FirstMatch(files, folder, pattern)) {
      picture = std::move(*path);
      return true;
    }
  }
  // On failure the caller gets the temporary file, so an embedded picture can be extracted there
  // and decoded from the same path.
  picture = temporaryFile;
  return false;
}

std::u16string FirstMusicFileOf(const platform::DeviceFileSystem& files, std::u16string_view folder) {
  const auto pattern = FolderPattern(folder);
  // A folder without a search pattern yields an empty string, like a folder without music.
  if (!pattern) return {};
  auto finder = files.Find(*pattern);
  platform::FindData entry;
  while (finder.Next(entry)) {
    if (IsMusicEntry(entry)) return PathInFolder(folder, entry.name);
  }
  return {};
}

bool GetAFInfo(TagReader& tags, std::u16string_view song, Album& album, platform::DeviceFileSystem& files,
               std::u16string_view temporaryFile, bool rawPicture) {
  DebugLine(u"GetAFInfo: %s", song);
  album.title.clear();
  album.artist.clear();
  // Deleted before reading, so a song with no embedded picture does not leave the previous one in
  // place.
  files.Delete(temporaryFile);
  TagInfo info;
  const bool read = tags.Open(song) && tags.ReadTags(info, rawPicture, temporaryFile);
  // Close runs whether Open or ReadTags failed. The texts are filled from `info` either way.
  tags.Close();
  FillTextsFromTags(album, info);
  return read;
}

bool GetAFNPInfo(TagReader& tags, std::u16string_view song, Album& album) {
  DebugLine(u"GetAFNPInfo: %s", song);
  album.title.clear();
  album.artist.clear();
  TagInfo info;
  // No picture path is passed, so no picture is extracted; used when the album already has a
  // cover.
  const bool read = tags.Open(song) && tags.ReadTags(info, true, {});
  tags.Close();
  FillTextsFromTags(album, info);
  return read;
}

bool GetMInfo(TagReader& tags, std::u16string_view song, TagInfo& info, bool rawPicture,
              std::u16string_view picturePath) {
  DebugLine(u"GetMInfo: %s", song);
  // Reset first, so a failed read leaves nothing from the previously read song.
  info = TagInfo{};
  const bool read = tags.Open(song) && tags.ReadTags(info, rawPicture, picturePath);
  tags.Close();
  return read;
}

void WriteAlbumTextsFromFirstSong(platform::DeviceFileSystem& files, TagReader& tags, Album& album,
                                  bool pictureFound, std::u16string_view temporaryFile, bool rawPicture) {
  const std::u16string song = FirstMusicFileOf(files, album.folderPath);
  album.title.clear();
  album.artist.clear();
  if (!pictureFound) files.Delete(temporaryFile);  // a folder without songs must not inherit a picture
  if (!song.empty()) {
    // A found cover needs only the texts; otherwise the song's embedded picture is also extracted
    // into the temporary file.
    if (pictureFound) {
      GetAFNPInfo(tags, song, album);
    } else {
      GetAFInfo(tags, song, album, files, temporaryFile, rawPicture);
    }
  }
  // Falls back to the folder's last name while the artist may stay empty. The file is written
  // anyway, so ReadAlbumTexts succeeds next time.
  if (album.title.empty()) album.title = LastComponentOf(album.folderPath);
  WriteAlbumTexts(album, files);
}

bool SaveFolderPicture(platform::DeviceFileSystem& files, std::u16string_view picture, std::u16string_view folder) {
  const std::u16string target = PathInFolder(folder, kFolderPictureName);
  // Exists matches the name in any case, so "Folder.JPG" also counts as present.
  if (files.Exists(target)) return false;
  const auto size = files.FileSize(picture);
  // Refuses an unknown size, an empty file or one larger than kMaxPictureFileBytes before reading
  // it into memory.
  if (!size || *size == 0 || *size > kMaxPictureFileBytes) return false;
  auto bytes = files.OpenFile(picture, "rb").ReadToEnd();
  if (!bytes) return false;
  const std::u16string staging = PathInFolder(folder, kFolderPictureStaging);
  // The whole picture is written under the staging name first, so a half-written file never
  // carries the real name.
  if (!files.ReplaceFile(staging, *bytes)) return false;
  // The move refuses an existing target, so a "folder.jpg" that appeared meanwhile stays as it is.
  if (files.Move(staging, target)) return true;
  // When the move fails, the staging file is removed so it does not linger in the music folder.
  files.Delete(staging);
  return false;
}

void CacheAlbumArt(AlbumArtContext& context, Album& album, const Album& record0) {
  // Runs on the album art worker; gives way to a record the main thread fills meanwhile.
  FillAlbum(context, album, record0, kArtCachedByWorker);
}

void CacheAlbumArtNow(AlbumArtContext& context, Album& album, const Album& record0) {
  FillAlbum(context, album, record0, kArtCachedNow);
}

// Acquire pairs with Publish's release store: non-zero means the record is complete.
uint8_t ArtCachedOf(const Album& album) { return ArtCachedRef(album).load(std::memory_order_acquire); }

}  // namespace mivo
