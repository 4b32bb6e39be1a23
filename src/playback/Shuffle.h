// Song and album shuffle with their play history. The queue is never reordered: shuffle jumps to
// random positions, avoids entries already played in this cycle (their play mark) and stamps each
// song it leaves with the next play identity, so that previous and next can walk that history
// again. The play queue owns one and lends it its steps.
#pragma once

#include <cstdint>

namespace mivo {

class PlayQueue;

class Shuffle {
 public:
  explicit Shuffle(PlayQueue& queue);

  void SongShuffleNext();
  void ShuffleAlbumNext();
  // Previous in either shuffle mode; the caller has stamped the current entry.
  void ShuffleBack();
  // Goes to the entry stamped with the counter, or draws one. `direction` (+1 or -1) only chooses
  // the cover animation.
  void PlayHistoryStep(uint8_t mark, int direction);
  // Draws a song not yet played at `mark`; `fromGroupStart` plays the drawn song's album from its
  // first song.
  void LoadRandomMusic(uint8_t mark, int direction, bool fromGroupStart);
  // Album shuffle switched on mid-album: the album's songs before the current one become history.
  void MarkGroupHistory();
  // Play pressed with nothing loaded: every song, shuffled, from a song picked by the tick count.
  void PlayShuffleAll();

 private:
  void PlayFound();
  void DrawInGroup(uint8_t mark);
  void DrawInQueue(uint8_t mark);
  uint32_t Seed();

  PlayQueue& queue_;
};

}  // namespace mivo
