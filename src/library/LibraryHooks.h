// What rebuilding the library needs from the subsystems above it: the play queue and the list
// views. Each hook is optional; an empty one is skipped, which is what the program does while that
// subsystem is not there. The subsystems set them when the program is wired; tests record them.
#pragma once

#include <functional>

namespace mivo {

struct Album;

struct LibraryHooks {
  // Stops playback for good (FullStop).
  std::function<void()> fullStop;
  // Empties the play list and its count.
  std::function<void()> clearPlayList;
  // The wait cursor while a scan blocks the main thread (true), the arrow again afterwards (false).
  std::function<void(bool waiting)> showWaitCursor;
  // Switches the library screen to the songs list (a new library was chosen).
  std::function<void()> showSongsList;
  // Fills the songs list view from LibrarySongs.
  std::function<void()> fillSongsList;
  // Empties the album, artist and other list views, so that each is rebuilt when shown.
  std::function<void()> emptyListViews;
  // Refills whichever of the songs, albums and artists lists is showing.
  std::function<void()> refillShownList;
  // Ends the album art worker's pass over the table and waits for it, before the table is rebuilt
  // under it.
  std::function<void()> stopAlbumArtWork;
  // Puts the skin's default cover into record 0 of a new album table (PrepareDefaultCover).
  std::function<void(Album& record0)> prepareDefaultCover;
};

inline void RunHook(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace mivo
