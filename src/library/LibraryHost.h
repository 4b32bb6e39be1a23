// What the library asks of the rest of the program while it reads its caches or builds itself
// anew: the play queue, the list views, the album art worker and the skin's default cover. The
// program implements it where the subsystems are connected; tests record the calls.
#pragma once

namespace mivo {

struct Album;

class LibraryHost {
 public:
  virtual ~LibraryHost() = default;

  // Stops playback for good (FullStop).
  virtual void FullStop() = 0;
  // Empties the play list and its count.
  virtual void ClearPlayList() = 0;
  // The wait cursor while a scan blocks the main thread (true), the arrow again afterwards (false).
  virtual void ShowWaitCursor(bool waiting) = 0;
  // Switches the library screen to the songs list (a new library was chosen).
  virtual void ShowSongsList() = 0;
  // Fills the songs list view from LibrarySongs.
  virtual void FillSongsList() = 0;
  // Empties the album, artist and other list views, so that each is rebuilt when shown.
  virtual void EmptyListViews() = 0;
  // Refills whichever of the songs, albums and artists lists is showing.
  virtual void RefillShownList() = 0;
  // Ends the album art worker's pass over the table and waits for it, before the table is rebuilt
  // under it.
  virtual void StopAlbumArtWork() = 0;
  // Puts the skin's default cover into record 0 of a new album table (PrepareDefaultCover).
  virtual void PrepareDefaultCover(Album& record0) = 0;
};

}  // namespace mivo
