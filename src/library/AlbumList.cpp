/*
 * Builds the album list view from the album table. Each album 1..TableAlbumCount becomes a row
 * keyed by its folder path and named by AlbumName. The rows are then sorted by that name, and the
 * list is captioned with the album count.
 */
#include "library/AlbumList.h"

#include "platform/DebugLog.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"

namespace mivo {
namespace {

std::u16string AlbumName(size_t index, std::u16string_view folderPath, std::u16string_view libraryRoot) {
  const std::u16string_view relative = RelativeToRoot(folderPath, libraryRoot);
  // Only table index 1, counted before sorting, keeps its whole relative path, without the leading
  // backslash: "\Rock\Live" is shown as "Rock\Live".
  if (index != 1) return std::u16string(LastComponentOf(relative));
  return std::u16string(relative.empty() || relative.front() != u'\\' ? relative : relative.substr(1));
}

}  // namespace

std::optional<LibraryList> InitializeAlbumList(const LibraryState& library, const LanguageStrings& strings,
                                               size_t shownRows) {
  DebugLine(u"InitializeAlbumList %d %s", shownRows, library.LibraryRoot);
  if (shownRows != 0) return std::nullopt;
  LibraryList list;
  for (size_t i = 1; i <= library.TableAlbumCount(); ++i) {
    const std::u16string& path = library.AlbumTable[i].folderPath;
    list.rows.push_back(LibraryRow{.key = path, .text = AlbumName(i, path, library.LibraryRoot)});
  }
  SortByText(list.rows, [](const LibraryRow& row) -> std::u16string_view { return row.text; });
  list.title = CountCaption(strings, library.LibraryRoot, static_cast<int>(list.rows.size()), CountNoun::Album);
  return list;
}

}  // namespace mivo
