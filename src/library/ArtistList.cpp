/*
 * Derives artists and their albums from the album table on each call and keeps no state of its
 * own. Every function walks records 1 to TableAlbumCount in table order and groups them by
 * ArtistOf, which takes the first path component below LibraryRoot. ArtistList folds consecutive
 * records that have the same artist into one row. ArtistListAlbum and ArtistSongAlbums go through
 * ForEachArtistAlbum, which matches the artist exactly.
 */
#include "library/ArtistList.h"

#include "platform/DebugLog.h"
#include "library/PathHelpers.h"

namespace mivo {
namespace {

constexpr size_t kMaxTextCharacters = 254;

// Only the lengths are compared, not the characters: a path no longer than the root is taken to be
// the root itself.
bool IsLibraryRoot(std::u16string_view folderPath, std::u16string_view libraryRoot) {
  return folderPath.size() <= libraryRoot.size();
}

template <class Visit>
void ForEachArtistAlbum(const LibraryState& library, std::u16string_view artist, Visit visit) {
  // Record 0 holds the default cover, so album records run from 1 up to and including
  // TableAlbumCount.
  for (size_t i = 1; i <= library.TableAlbumCount(); ++i) {
    const std::u16string& path = library.AlbumTable[i].folderPath;
    if (ArtistOf(path, library.LibraryRoot) == artist) visit(i, path);
  }
}

}  // namespace

std::u16string_view ArtistOf(std::u16string_view folderPath, std::u16string_view libraryRoot) {
  std::u16string_view relative = RelativeToRoot(folderPath, libraryRoot);
  // One leading backslash left over after the root is dropped, so that the first component is the
  // artist folder and not empty.
  if (!relative.empty() && relative.front() == u'\\') relative.remove_prefix(1);
  // The result is a view into folderPath, cut to 254 characters, and it is valid only while that
  // path string lives.
  return FirstComponentOf(relative).substr(0, kMaxTextCharacters);
}

LibraryList ArtistList(const LibraryState& library, const LanguageStrings& strings) {
  LibraryList list;
  std::u16string_view previous;
  for (size_t i = 1; i <= library.TableAlbumCount(); ++i) {
    const std::u16string& path = library.AlbumTable[i].folderPath;
    // Only the first record is tested for being the library root; when it is the root, it is
    // skipped and makes no artist row.
    if (i == 1 && IsLibraryRoot(path, library.LibraryRoot)) continue;
    const std::u16string_view artist = ArtistOf(path, library.LibraryRoot);
    // The empty-rows check lets the first artist through even when that artist is empty, because
    // previous also starts empty.
    if (!list.rows.empty() && artist == previous) continue;
    previous = artist;
    // The row key is the artist's folder below the root, or an empty string when ChildPath gives
    // no value.
    list.rows.push_back(LibraryRow{.key = ChildPath(library.LibraryRoot, artist).value_or(std::u16string()),
                                   .text = std::u16string(artist)});
  }
  list.title = CountCaption(strings, library.LibraryRoot, static_cast<int>(list.rows.size()), CountNoun::Artist);
  return list;
}

ArtistAlbums ArtistListAlbum(const LibraryState& library, const LanguageStrings& strings, std::u16string_view artist) {
  ArtistAlbums albums;
  ForEachArtistAlbum(library, artist, [&albums](size_t index, const std::u16string& path) {
    DebugLine(u"ArtistListAlbum %d %s", index, path);
    albums.list.rows.push_back(LibraryRow{.key = path, .text = std::u16string(LastComponentOf(path))});
  });
  albums.list.title = CountCaption(strings, artist, static_cast<int>(albums.list.rows.size()), CountNoun::Album);
  // Only a list of exactly one row sets onlyAlbum; with zero rows or several rows it stays empty.
  if (albums.list.rows.size() == 1) albums.onlyAlbum = albums.list.rows.front().key;
  return albums;
}

std::vector<size_t> ArtistSongAlbums(const LibraryState& library, std::u16string_view artist) {
  std::vector<size_t> indices;
  ForEachArtistAlbum(library, artist, [&indices](size_t index, const std::u16string&) { indices.push_back(index); });
  return indices;
}

}  // namespace mivo
