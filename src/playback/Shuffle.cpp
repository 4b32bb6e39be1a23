#include "playback/Shuffle.h"

#include <algorithm>
#include <random>

#include "platform/DebugLog.h"
#include "playback/PlayQueue.h"

namespace mivo {

namespace {


int32_t Draw(std::minstd_rand& generator, int32_t n) { return static_cast<int32_t>(generator() % static_cast<uint32_t>(n)); }

// The first entry from `from` on whose identity is `identity`; -1 when none is.
int32_t FindIdentity(const PlayQueueState& queue, int32_t from, int32_t end, int32_t identity) {
  for (int32_t i = from; i < end; ++i)
    if (queue.entries[static_cast<size_t>(i)].playIdentity == identity) return i;
  return -1;
}

}  // namespace

Shuffle::Shuffle(PlayQueue& queue) : queue_(queue) {}

// The generator is seeded from the tick count on every draw sequence, as the stock player's was;
// any uniform generator reduced modulo n serves.
uint32_t Shuffle::Seed() { return queue_.Device().Time().TickCount(); }

void Shuffle::SongShuffleNext() {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  queue.Current().playIdentity = state.identityCounter++;
  const bool repeatFolder = queue.RepeatMode() == kRepeatFolder;
  if (!repeatFolder || state.group.Count() >= state.identityCounter) {
    if (state.Count() >= state.identityCounter) {
      PlayHistoryStep(queue.Current().playMark, +1);
      return;
    }
    if (queue.RepeatMode() == kRepeatNone) {
      queue.FullStop();
      return;
    }
  }
  // Every song of the cycle has played: a new cycle from a random song.
  queue.ResetPlayIdentity();
  LoadRandomMusic(1, +1, false);
}

void Shuffle::ShuffleAlbumNext() {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  queue.Current().playIdentity = state.identityCounter++;
  if (queue.RepeatMode() == kRepeatFolder) {
    if (state.group.Count() < state.identityCounter) {
      queue.ResetPlayIdentity();
      LoadRandomMusic(1, +1, false);
    } else {
      PlayHistoryStep(queue.Current().playMark, +1);
    }
    return;
  }
  if (state.Count() < state.identityCounter) {
    if (queue.RepeatMode() == kRepeatNone) {
      queue.FullStop();
    } else {
      queue.ResetPlayIdentity();
      LoadRandomMusic(1, +1, true);
    }
    return;
  }
  FolderGroup& group = state.group;
  const bool albumFinished = group.index + 1 >= group.Count() || state.currentIndex + 1 >= state.Count();
  if (albumFinished) {
    // On with the album heard next in the history, else a random one from its first song.
    const int32_t next = FindIdentity(state, 0, state.Count(), state.identityCounter);
    if (next < 0) {
      LoadRandomMusic(1, +1, true);
      return;
    }
    state.currentIndex = next;
    queue.ReloadFolderGroup(true);
  } else {
    ++group.index;
    ++state.currentIndex;
  }
  queue.PlayCurrentEntry();
  queue.LoadAlbumArt();
}

void Shuffle::ShuffleBack() {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  const int32_t before = state.identityCounter--;
  if (before != 1) {
    PlayHistoryStep(queue.Current().playMark, -1);
    return;
  }
  // Back at the start of the history.
  if (queue.RepeatMode() == kRepeatNone) {
    queue.FullStop();
    return;
  }
  state.identityCounter = queue.RepeatMode() == kRepeatFolder ? state.group.Count() : state.Count();
  PlayHistoryStep(1, -1);
}

void Shuffle::PlayHistoryStep(uint8_t mark, int direction) {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  if (queue.RepeatMode() == kRepeatFolder) {
    queue.RewindToGroupStart();
    const int32_t start = state.currentIndex;
    const int32_t end = std::min(start + state.group.Count(), state.Count());
    const int32_t found = FindIdentity(state, start, end, state.identityCounter);
    if (found < 0) {
      LoadRandomMusic(mark, direction, false);
      return;
    }
    state.currentIndex = found;
    state.group.index = found - start;
  } else {
    const int32_t found = FindIdentity(state, 0, state.Count(), state.identityCounter);
    if (found < 0) {
      state.currentIndex = 0;
      state.group.index = 0;
      LoadRandomMusic(mark, direction, false);
      return;
    }
    state.currentIndex = found;
  }
  PlayFound();
}

// A song of the history plays again; its mark stays as it is.
void Shuffle::PlayFound() {
  PlayQueue& queue = queue_;
  queue.PlayEntryWithoutMark();
  queue.LoadAlbumArt();
  queue.ReloadFolderGroup(true);
}

void Shuffle::LoadRandomMusic(uint8_t mark, int direction, bool fromGroupStart) {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  DebugLine(u"LoadRandomMusic C=%d", state.currentIndex);
  if (state.entries.empty()) return;
  if (!state.HasCurrent()) state.currentIndex = 0;
  if (queue.RepeatMode() == kRepeatFolder) {
    DrawInGroup(mark);
  } else {
    DrawInQueue(mark);
    if (fromGroupStart) {
      queue.ReloadFolderGroup(true);
      queue.RewindToGroupStart();
    }
  }
  queue.RaiseMark();
  queue.PlayEntryWithoutMark();
  if (queue.RepeatMode() == kRepeatFolder) {
    if (queue.ProgramSettings().AlwaysLoadEmbedAlbumPic) queue.LoadAlbumArt();
    return;
  }
  queue.Host().ChangeCover(direction);
  queue.ReloadFolderGroup(true);
}

// Within the current folder group. A group of one song (or a folder gone from the card) keeps the
// current song.
void Shuffle::DrawInGroup(uint8_t mark) {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  FolderGroup& group = state.group;
  const int32_t start = state.currentIndex - std::max(group.index, 0);
  // The queue may hold fewer of the folder's songs than the folder does (a list the user chose).
  const int32_t reachable = std::min(group.Count(), state.Count() - std::max(start, 0));
  if (state.Count() == 1 || start < 0 || reachable <= 1) return;
  std::minstd_rand generator(Seed());
  int32_t drawn = Draw(generator, reachable);
  while (drawn == group.index) drawn = Draw(generator, reachable);
  for (int32_t step = 0; step < reachable; ++step) {
    const int32_t candidate = (drawn + step) % reachable;
    if (state.entries[static_cast<size_t>(start + candidate)].playMark != mark) {
      drawn = candidate;
      break;
    }
  }
  state.currentIndex = start + drawn;
  group.index = drawn;
}

void Shuffle::DrawInQueue(uint8_t mark) {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  const int32_t count = state.Count();
  if (count != 1) {
    std::minstd_rand generator(Seed());
    int32_t drawn = Draw(generator, count);
    while (drawn == state.currentIndex) drawn = Draw(generator, count);
    DebugLine(u"RandomR %d(%d)", drawn, count);
    state.currentIndex = drawn;
    if (state.entries[static_cast<size_t>(drawn)].playMark == mark) {
      // Played already in this cycle: the next entry (cyclically) that has not been.
      for (int32_t step = 1; step <= count; ++step) {
        const int32_t candidate = (drawn + step) % count;
        if (state.entries[static_cast<size_t>(candidate)].playMark < mark) {
          state.currentIndex = candidate;
          break;
        }
      }
    }
  }
  DebugLine(u"Random %d(%d)", state.currentIndex, count);
}

void Shuffle::MarkGroupHistory() {
  PlayQueue& queue = queue_;
  PlayQueueState& state = queue.State();
  const int32_t songsBefore = state.group.index;
  if (queue.ShuffleMode() != kShuffleAlbums || songsBefore <= 0 || !state.HasCurrent()) return;
  queue.ResetPlayIdentity();
  const int32_t start = std::max(state.currentIndex - songsBefore, 0);
  for (int32_t i = start; i < state.currentIndex; ++i) {
    QueueEntry& entry = state.entries[static_cast<size_t>(i)];
    entry.playIdentity = state.identityCounter++;
    entry.playMark = 1;
  }
  // The song playing has played in this cycle too: the next draw must not land on it, which would
  // start its album over from the first song.
  queue.Current().playMark = 1;
}

void Shuffle::PlayShuffleAll() {
  DebugLine(u"PlayShuffleAll start");
  const std::vector<std::u16string>& songs = queue_.Library().LibrarySongs;
  queue_.LoadLibraryToQueue();
  if (!songs.empty()) {
    const size_t first = Seed() % songs.size();
    queue_.ProgramSettings().PlayShuffle = kShuffleSongs;
    WriteSettingByte(queue_.Device().Reg(), u"PlayShuffle", kShuffleSongs);
    queue_.SetPlayMusic(songs[first]);
  }
  DebugLine(u"PlayShuffleAll end");
}

}  // namespace mivo
