/*
 * Rebuilds the album table from AlbumFolders and prepares record 0, the default cover that
 * coverless albums copy. AssignAF stops the album art work before freeing the table, because the
 * worker reads and writes records during a pass.
 */
#include "library/AlbumTable.h"

#include <algorithm>
#include <new>

#include "platform/DebugLog.h"
#include "library/PathHelpers.h"
#include "pixels/Scale.h"

namespace mivo {
namespace {

constexpr size_t kMinimumRecords = 6;

void FillRecords(LibraryState& library, LibraryHost& host) {
  // At least six records. With two albums, records 3 to 5 keep an empty folder path, which is
  // where the worker's pass stops.
  library.AlbumTable.resize(std::max(kMinimumRecords, library.AlbumCount() + 1));
  Album& record0 = library.AlbumTable[0];
  host.PrepareDefaultCover(record0);
  record0.largeCover.Release(true);
  record0.largeLoaded = 0;
  for (size_t i = 0; i < library.AlbumCount(); ++i) {
    const std::u16string& folder = library.AlbumFolders[i].text;
    // Paths longer than kMaxPathCharacters are cut there.
    library.AlbumTable[i + 1].folderPath.assign(folder, 0, kMaxPathCharacters);
  }
}

}  // namespace

void AssignAF(LibraryState& library, LibraryHost& host) {
  DebugLine(u"AssignAF %d", library.AlbumCount());
  host.StopAlbumArtWork();
  library.AlbumTable.clear();
  library.AlbumTable.shrink_to_fit();
  if (library.AlbumCount() == 0) return;
  try {
    FillRecords(library, host);
  } catch (const std::bad_alloc&) {
    library.AlbumTable.clear();
    library.AlbumTable.shrink_to_fit();
  }
}

void PrepareDefaultCover(Album& record0, const Surface& picture, const PixelFormat& format, int coverSize,
                         bool textures) {
  if (!picture.HasPixels() || coverSize <= 0) {
    record0.thumbnail.MarkEmpty();
    return;
  }
  const int width = picture.width();
  const int height = picture.height();
  if (textures) {
    Scale(format, record0.thumbnail, picture, coverSize, coverSize, false, false);
    const float longer = static_cast<float>(std::max(width, height));
    // Scaled by the longer side: a 200×100 picture gives scaleX 1.0 and scaleY 0.5.
    record0.scaleX = static_cast<float>(width) / longer;
    record0.scaleY = static_cast<float>(height) / longer;
    return;
  }
  // Width coverSize with the height in proportion and at least 1: 200×100 at 128 gives 64. The
  // 64-bit product avoids overflow.
  const int proportionalHeight = std::max(1, static_cast<int>(int64_t{height} * coverSize / width));
  Scale(format, record0.thumbnail, picture, coverSize, proportionalHeight, false, false);
}

}  // namespace mivo
