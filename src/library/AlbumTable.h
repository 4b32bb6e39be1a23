// The album table: one record per album folder, rebuilt whenever the album folders change. Record 0
// holds the default cover; per-album texts and pictures are filled later by the album art worker
// and are lost with every rebuild.
#pragma once

#include "library/LibraryHost.h"
#include "library/LibraryState.h"
#include "pixels/PixelFormat.h"
#include "pixels/Surface.h"

namespace mivo {

// Rebuilds AlbumTable from AlbumFolders: max(6, AlbumCount + 1) records, record i holding the path
// of the i-th album folder, record 0 prepared by the host's default cover. No albums, or no memory
// for the table, leave no table. The host stops the album art worker's pass first.
void AssignAF(LibraryState& library, LibraryHost& host);

// Record 0's thumbnail from the skin's default cover: `coverSize` wide with the picture's
// proportions, or exactly coverSize square with scaleX and scaleY giving the picture's proportions
// when the album flow draws with textures. An empty picture leaves the thumbnail empty.
void PrepareDefaultCover(Album& record0, const Surface& picture, const PixelFormat& format, int coverSize,
                         bool textures);

}  // namespace mivo
