/*
 * Maps the flow's seven slots to album table indices around the current album, and picks the
 * record whose thumbnail an album shows, falling back to record 0.
 */
#include "ui/FlowSlots.h"

#include "library/AlbumArt.h"

namespace mivo {

FlowSlotAlbums SlotAlbumsAround(int current, size_t albumCount) {
  FlowSlotAlbums albums{};
  for (int slot = 0; slot < kFlowSlots; ++slot) {
    // Example: current 2 puts album -1 in slot 0, which stays 0, and album 2 in slot 3. A current
    // of 0 or less leaves every slot empty.
    const long album = static_cast<long>(current) + slot - kCentreSlot;
    if (current > 0 && album >= 1 && static_cast<size_t>(album) <= albumCount) {
      albums[static_cast<size_t>(slot)] = static_cast<int>(album);
    }
  }
  return albums;
}

const Album* FlowCoverRecord(const LibraryState& library, int album, bool& art) {
  art = false;
  const auto& table = library.AlbumTable;
  if (table.empty()) return nullptr;
  // Index 0, indices past the table, and albums whose art is not cached or has no thumbnail all
  // fall to record 0.
  if (album > 0 && static_cast<size_t>(album) < table.size()) {
    const Album& record = table[static_cast<size_t>(album)];
    if (ArtCachedOf(record) != kArtNotCached && record.thumbnail.HasPixels()) {
      art = true;
      return &record;
    }
  }
  return table[0].thumbnail.HasPixels() ? &table[0] : nullptr;
}

}  // namespace mivo
