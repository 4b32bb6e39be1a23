// What the album flow asks of the rest of the program: the album art filled on the main thread, the
// drawing that stands over the flow, the list timer around its own animations, the open album's
// songs, and play or pause. The program implements it where the subsystems are connected; tests
// record the calls.
#pragma once

#include <cstddef>
#include <vector>

#include "library/AlbumCache.h"

namespace mivo {

class AlbumFlowHost {
 public:
  virtual ~AlbumFlowHost() = default;

  // Fills the album's title, artist and thumbnail now, on the main thread (CacheAlbumArtNow), when
  // nobody has yet.
  virtual void CacheAlbumArtNow(int album) = 0;
  // Draws what stands over the flow's covers into the back buffer: the status bar and the flow's
  // buttons and texts.
  virtual void DrawFlowOverlay() = 0;
  // The list timer (1029) stops while an animation draws its own frames and starts again after it.
  virtual void StopListTimer() = 0;
  virtual void StartListTimer() = 0;
  // The open album's song rows (every stored record, as the flow's back side shows them).
  virtual std::vector<AlbumSongRow> AlbumFlowSongs(int album) = 0;
  // The flow's Play/Pause button: pauses the song playing, or plays on.
  virtual void PlayOrPause() = 0;
  // Plays the album from its song `row` on; the flow stays on the screen.
  virtual void PlayAlbumFlowSong(int album, size_t row) = 0;
};

}  // namespace mivo
