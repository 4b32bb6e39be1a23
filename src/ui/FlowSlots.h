// Which albums stand in the album flow's seven slots, and which picture each of them shows.
#pragma once

#include <array>
#include <cstddef>

#include "library/LibraryState.h"

namespace mivo {

// Seven slots, far left to far right; 3 is the centre.
inline constexpr int kFlowSlots = 7;
inline constexpr int kCentreSlot = 3;
// The albums in the slots (table indices; 0: no album in that slot).
using FlowSlotAlbums = std::array<int, kFlowSlots>;

// The albums around `current` (1..albumCount); slots past either end of the table hold 0.
FlowSlotAlbums SlotAlbumsAround(int current, size_t albumCount);

// The record whose thumbnail shows the album: its own once its art is in (nobody writes it after
// that), else record 0 with the default cover; `art` says which. Null without a picture to show.
const Album* FlowCoverRecord(const LibraryState& library, int album, bool& art);

}  // namespace mivo
