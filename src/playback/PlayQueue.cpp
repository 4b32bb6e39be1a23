/*
 * Moves the play queue's current index and starts songs through the player engine, following the
 * repeat and shuffle modes. Beside the entries sits the folder group: the sorted music files of
 * the current song's folder, with group.index giving the song's place among them. Much of the
 * stepping moves currentIndex and group.index together, on the assumption that a folder's songs
 * lie next to each other in the queue in the same order. A song usually starts with RaiseMark,
 * then Play, then SyncLists. The shuffle modes hand over to the Shuffle member, which calls back
 * into the shared steps. The paused state is kept in the playback state and also published in the
 * settings key.
 */
#include "playback/PlayQueue.h"

#include <algorithm>

#include "platform/DebugLog.h"
#include "library/FileTypes.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"
#include "playback/NowPlayingPublisher.h"
#include "playback/PlayerEngine.h"
#include "playback/Shuffle.h"

namespace mivo {

namespace {

// Previous restarts the song once it has played longer than this many whole seconds.
constexpr uint32_t kRestartAfterSeconds = 2;

// Lists only the folder's own music files, sorted by path. An unusable folder gives an empty list,
// and a child name that gives no path is skipped.
std::vector<std::u16string> MusicFilesOf(const platform::DeviceFileSystem& files, std::u16string_view folder) {
  std::vector<std::u16string> music;
  const std::optional<std::u16string> pattern = FolderPattern(folder);
  if (!pattern) return music;
  platform::DeviceFileSystem::Finder finder = files.Find(*pattern);
  platform::FindData entry;
  while (finder.Next(entry)) {
    if (!IsMusicEntry(entry)) continue;
    if (std::optional<std::u16string> path = ChildPath(folder, entry.name)) music.push_back(std::move(*path));
  }
  SortPaths(music);
  return music;
}

}  // namespace

PlayQueue::PlayQueue(PlaybackState& playback, Settings& settings, const LibraryState& library,
                     platform::Device& device, QueueHost& host)
    : playback_(playback),
      queue_(playback.queue),
      settings_(settings),
      library_(library),
      device_(device),
      host_(host),
      shuffle_(*this) {}

bool PlayQueue::Paused() const { return playback_.paused; }
uint8_t PlayQueue::RepeatMode() const { return settings_.RepeatAlbum; }
uint8_t PlayQueue::ShuffleMode() const { return settings_.PlayShuffle; }

// ---- Small steps ----

int PlayQueue::Play(std::u16string_view path, int startSeconds, bool startPaused) {
  // With no engine this returns -1 and nothing plays.
  PlayerEngine* engine = playback_.engine.get();
  if (engine == nullptr) return -1;
  // A seek still pending from the previous song must not land in this one.
  if (startSeconds == 0) engine->ClearPendingSeek();
  return engine->Play(path, startSeconds, startPaused);
}

void PlayQueue::ClearPendingSeek() {
  if (PlayerEngine* engine = playback_.engine.get()) engine->ClearPendingSeek();
}

void PlayQueue::SyncLists(std::u16string_view path) { host_.SyncLists(path); }
void PlayQueue::LoadAlbumArt() { host_.LoadAlbumArt(); }

void PlayQueue::RaiseMark() {
  uint8_t& mark = Current().playMark;
  // Held at its top rather than wrapping to 0, which would make a song played 256 times look unplayed.
  if (mark < UINT8_MAX) ++mark;
}

// The list views follow only while playing, so a paused step leaves them where they were.
void PlayQueue::PlayEntryWithoutMark() {
  Play(Current().path, 0, Paused());
  if (!Paused()) SyncLists(Current().path);
}

void PlayQueue::PlayCurrentEntry() {
  RaiseMark();
  PlayEntryWithoutMark();
}

void PlayQueue::RewindToGroupStart() {
  // A current song missing from its folder's listing (-1) is taken as the start of its group.
  const int32_t back = std::max(queue_.group.index, 0);
  // Steps back by the song's place in its folder, but never below the first entry. For example,
  // currentIndex 12 with group.index 3 becomes 9, with group index 0.
  queue_.currentIndex = std::max(queue_.currentIndex - back, 0);
  queue_.group.index = 0;
}

void PlayQueue::ResetPlayIdentity() {
  // The counter starts over at 1, and every entry's identity and mark go back to 0.
  queue_.identityCounter = 1;
  for (QueueEntry& entry : queue_.entries) {
    entry.playIdentity = 0;
    entry.playMark = 0;
  }
}

// With an empty queue the group ends up empty with index -1. With `search` false the current song
// is taken as the folder's first file without a lookup. With `search` true, a song missing from
// the listing leaves the index at -1.
void PlayQueue::ReloadFolderGroup(bool search) {
  FolderGroup& group = queue_.group;
  group.files.clear();
  group.index = -1;
  if (!queue_.HasCurrent()) return;
  const std::u16string& path = Current().path;
  group.files = MusicFilesOf(device_.Files(), FolderOf(path));
  host_.FolderGroupLayout();
  if (!search) {
    group.index = 0;
    return;
  }
  auto found = std::find(group.files.begin(), group.files.end(), path);
  if (found != group.files.end()) group.index = static_cast<int32_t>(found - group.files.begin());
}

// paused := false, `Status` 0, the audio device powered.
void PlayQueue::StartPlaying() {
  playback_.paused = false;
  PublishPaused(device_.Reg(), false);
  host_.SetAudioPower(true);
}

void PlayQueue::RestartSong() {
  // Keeps the paused state. The position shown is reset at once rather than waiting for the
  // engine's next report.
  if (PlayerEngine* engine = playback_.engine.get()) engine->Restart(Paused());
  playback_.positionSeconds = 0;
  host_.RedrawTimeDisplay();
}

void PlayQueue::ShowNowPlaying() { host_.ShowNowPlaying(); }

void PlayQueue::LeaveLoadedState() {
  // Only the first call after a song was loaded does anything, so no-song is published once.
  if (!playback_.currentSongPresent) return;
  playback_.currentSongPresent = false;
  host_.UpdateHeaderButtons();
  PublishNoSong(device_.Reg());
  DebugLine(u"UpdateNowPlayingAlpha end");
}

int32_t PlayQueue::FindFrom(std::u16string_view path) const {
  const std::vector<QueueEntry>& entries = queue_.entries;
  const int32_t count = queue_.Count();
  if (queue_.HasCurrent()) {
    const int32_t current = queue_.currentIndex;
    // A three-way compare tells on which side of the current entry the path would sort.
    const auto order = path <=> std::u16string_view(entries[static_cast<size_t>(current)].path);
    if (order == 0) return current;
    // The queue is mostly in path order: look on the side where the path would lie first.
    const int32_t step = order < 0 ? -1 : 1;
    for (int32_t i = current + step; i >= 0 && i < count; i += step)
      if (entries[static_cast<size_t>(i)].path == path) return i;
  }
  // Falls back to a full scan from the start. This also covers the case of no current entry, even
  // though the side already searched gets checked again. If a path appears more than once, the
  // nearest match on the searched side wins.
  for (int32_t i = 0; i < count; ++i)
    if (entries[static_cast<size_t>(i)].path == path) return i;
  return -1;
}

// ---- Filling and choosing ----

bool PlayQueue::SetPlayMusic(std::u16string_view path) {
  DebugLine(u"SetPlayMusic %s", path);
  const int32_t found = FindFrom(path);
  // A path the queue does not hold would leave the index past the end: nothing plays instead.
  if (found < 0) return false;
  queue_.currentIndex = found;
  // A fresh choice starts the play identities over before anything plays.
  ResetPlayIdentity();
  StartPlaying();
  // Searched, so group.index becomes the chosen song's place in its folder.
  ReloadFolderGroup(true);
  // In album shuffle, unless the songs screen is shown, play starts from the folder's first song
  // rather than the chosen one: the third song of a folder plays the first.
  if (ShuffleMode() == kShuffleAlbums && !host_.SongsScreenShown()) RewindToGroupStart();
  RaiseMark();
  // Always plays unpaused, matching what StartPlaying just set.
  Play(Current().path, 0, false);
  SyncLists(Current().path);
  ShowNowPlaying();
  LoadAlbumArt();
  shuffle_.MarkGroupHistory();
  return true;
}

void PlayQueue::LoadLibraryToQueue() {
  LoadListToQueue(library_.LibrarySongs);
  // The order matters because LoadListToQueue sets sub-list mode, which is cleared only
  // afterwards.
  queue_.subListMode = false;
}

void PlayQueue::LoadListToQueue(const std::vector<std::u16string>& songs) {
  queue_.entries.clear();
  queue_.entries.reserve(songs.size());
  // New entries start with identity and mark 0, and the index goes to 0 even when the list is
  // empty.
  for (const std::u16string& song : songs) queue_.entries.push_back(QueueEntry{song, 0, 0});
  queue_.currentIndex = 0;
  queue_.subListMode = true;
}

void PlayQueue::PlayCurrentAlbumPlayList(int32_t index) {
  const std::vector<std::u16string> files = queue_.group.files;
  // An index outside the folder's list does nothing. Otherwise the folder's files become the whole
  // queue, in sub-list mode.
  if (index < 0 || index >= static_cast<int32_t>(files.size())) return;
  LoadListToQueue(files);
  queue_.currentIndex = index;
  ReloadFolderGroup(true);
  ClearPendingSeek();
  StartPlaying();
  PlayCurrentEntry();
  if (settings_.AlwaysLoadEmbedAlbumPic) LoadAlbumArt();
  shuffle_.MarkGroupHistory();
}

void PlayQueue::PlayGroupSong(int32_t groupIndex) {
  FolderGroup& group = queue_.group;
  // The target is found by the offset within the folder: currentIndex 20, group.index 2 and
  // groupIndex 5 give entry 23. A target outside the group or the queue changes nothing.
  const int32_t target = queue_.currentIndex + groupIndex - group.index;
  if (groupIndex < 0 || groupIndex >= group.Count() || target < 0 || target >= queue_.Count()) return;
  queue_.currentIndex = target;
  group.index = groupIndex;
  ClearPendingSeek();
  StartPlaying();
  PlayCurrentEntry();
  if (settings_.AlwaysLoadEmbedAlbumPic) LoadAlbumArt();
  shuffle_.MarkGroupHistory();
}

// ---- Next and previous ----

void PlayQueue::LoadNorRMusic() {
  DebugLine(u"LoadNorRMusic S=%d R=%d PI=%d", ShuffleMode(), RepeatMode(), queue_.identityCounter);
  ClearPendingSeek();
  // An empty queue leaves nothing to choose, but the pending seek is cleared all the same.
  if (queue_.entries.empty()) return;
  if (!queue_.HasCurrent()) {
    // Reload did not find the last song: start from the top.
    queue_.currentIndex = 0;
    ReloadFolderGroup(true);
    PlayCurrentEntry();
    return;
  }
  // Album shuffle applies unless repeat-one is set. Shuffle off or repeat-one goes through the
  // in-order step, where repeat-one restarts the song. Every other case is song shuffle.
  if (ShuffleMode() == kShuffleAlbums && RepeatMode() != kRepeatOne) {
    shuffle_.ShuffleAlbumNext();
  } else if (ShuffleMode() == kShuffleOff || RepeatMode() == kRepeatOne) {
    LoadNextMusic(false);
  } else {
    shuffle_.SongShuffleNext();
  }
}

void PlayQueue::LoadNextMusic(bool groupSkip) {
  if (!queue_.HasCurrent()) return;
  DebugLine(u"LoadNextMusic:%s %d(%d)", Current().path, queue_.currentIndex, queue_.Count());
  if (RepeatMode() == kRepeatOne) {
    // Repeat-one restarts the song even when the call comes from a folder skip.
    RestartSong();
    return;
  }
  if (queue_.currentIndex + 1 < queue_.Count()) {
    NextInFolderOrder(groupSkip);
    return;
  }
  // At the queue's last entry with folder repeat, play goes back to that folder's first song.
  if (RepeatMode() == kRepeatFolder) {
    RewindToGroupStart();
    PlayCurrentEntry();
    return;
  }
  // Past the end the index wraps to 0. With repeat-all the first entry plays and its folder is
  // listed afterwards. With no repeat, playback pauses and then fully stops.
  queue_.currentIndex = 0;
  if (RepeatMode() == kRepeatAll) {
    PlayCurrentEntry();
    ReloadFolderGroup(true);
  } else {
    if (!Paused()) PauseMusic();
    FullStop();
  }
}

// One entry on, not at the end of the queue.
void PlayQueue::NextInFolderOrder(bool groupSkip) {
  FolderGroup& group = queue_.group;
  ++queue_.currentIndex;
  // In sub-list mode the folder group is listed again for each step instead of counting through
  // it.
  if (queue_.subListMode) {
    DebugLine(u"LoadNextMusic:%d(%d) FN=%d", queue_.currentIndex, group.index, groupSkip ? 1 : 0);
    ReloadFolderGroup(true);
    PlayCurrentEntry();
    return;
  }
  ++group.index;
  DebugLine(u"LoadNextMusic:%d(%d) FN=%d", queue_.currentIndex, group.index, groupSkip ? 1 : 0);
  // Still inside the folder, so only the song changes.
  if (group.index < group.Count()) {
    PlayCurrentEntry();
  } else if (RepeatMode() == kRepeatFolder) {
    // Past the folder's end with folder repeat. For a 4-song folder at entries 7 to 10, the step
    // to 11 with group index 4 rewinds to 7.
    RewindToGroupStart();
    PlayCurrentEntry();
  } else {
    // Into the next folder: the new song's folder is listed and searched after it starts.
    PlayCurrentEntry();
    ReloadFolderGroup(true);
  }
}

void PlayQueue::Prev() {
  PlayerEngine* engine = playback_.engine.get();
  // Without an engine the position reads 0, so Prev steps back rather than restarting.
  const uint32_t position = engine != nullptr ? engine->CurrentPosition() : 0;
  DebugLine(u"Prev %d", position);
  ClearPendingSeek();
  if (!queue_.HasCurrent()) return;
  // More than kRestartAfterSeconds played, say 3 s, restarts the song. At exactly 2 s it steps
  // back.
  if (position > kRestartAfterSeconds || RepeatMode() == kRepeatOne) {
    RestartSong();
    return;
  }
  if (ShuffleMode() != kShuffleOff) {
    // Stamps the current entry with the counter's value before ShuffleBack chooses.
    Current().playIdentity = queue_.identityCounter;
    shuffle_.ShuffleBack();
    return;
  }
  PrevInOrder();
}

void PlayQueue::PrevInOrder() {
  FolderGroup& group = queue_.group;
  // At the first entry only repeat-all wraps, to the last entry. Otherwise nothing happens.
  if (queue_.currentIndex == 0) {
    if (RepeatMode() != kRepeatAll) return;
    queue_.currentIndex = queue_.Count() - 1;
    PlayCurrentEntry();
    ReloadFolderGroup(true);
    return;
  }
  if (group.index == 0 && RepeatMode() == kRepeatFolder) {
    // The folder's first song: on to its last.
    queue_.currentIndex = std::min(queue_.currentIndex + group.Count() - 1, queue_.Count() - 1);
    group.index = group.Count() - 1;
    PlayCurrentEntry();
    return;
  }
  --queue_.currentIndex;
  if (queue_.subListMode) {
    ReloadFolderGroup(true);
    PlayCurrentEntry();
    return;
  }
  --group.index;
  PlayCurrentEntry();
  // Stepping before the folder's first song lands in the previous folder, which is then listed and
  // searched.
  if (group.index < 0) ReloadFolderGroup(true);
}

void PlayQueue::NextFolderGroup() {
  // A sub-list has no folder order, so the plain next-song step is used.
  if (queue_.subListMode) {
    LoadNorRMusic();
    return;
  }
  ClearPendingSeek();
  if (!queue_.HasCurrent()) return;
  if (ShuffleMode() == kShuffleAlbums) ResetPlayIdentity();
  FolderGroup& group = queue_.group;
  // Jumps to the folder's last song so that LoadNextMusic then steps into the next folder, or
  // repeats or stops as the mode says. With 5 files, group index 1 and currentIndex 11, toLast is
  // 3, giving 14 and index 4.
  const int32_t toLast = std::max(group.Count() - (group.index + 1), 0);
  queue_.currentIndex = std::min(queue_.currentIndex + toLast, queue_.Count() - 1);
  group.index = std::max(group.Count() - 1, 0);
  LoadNextMusic(true);
}

void PlayQueue::PrevFolderGroup() {
  // Ignored under repeat-one.
  if (RepeatMode() == kRepeatOne) return;
  if (queue_.subListMode) {
    Prev();
    return;
  }
  if (!queue_.HasCurrent()) return;
  if (ShuffleMode() == kShuffleAlbums) ResetPlayIdentity();
  ClearPendingSeek();
  // The folder is the queue's first when the song's place in it reaches back to entry 0.
  const bool firstGroup = queue_.currentIndex <= queue_.group.index;
  RewindToGroupStart();
  // With folder repeat, only the rewind applies, and the current folder's first song plays.
  if (RepeatMode() != kRepeatFolder) {
    if (firstGroup) {
      // From the first folder, play wraps to the last entry and rewinds to the start of that
      // entry's folder.
      queue_.currentIndex = queue_.Count() - 1;
      ReloadFolderGroup(true);
      RewindToGroupStart();
    } else {
      // The entry before the folder's start is taken as the last song of the previous folder. That
      // folder is listed with index 0 and the index moves back by its count minus one: entry 7,
      // the last of a 3-song folder, leads to entry 5.
      --queue_.currentIndex;
      ReloadFolderGroup(false);
      queue_.currentIndex = std::max(queue_.currentIndex - (queue_.group.Count() - 1), 0);
    }
  }
  PlayCurrentEntry();
}

// ---- Transport ----

void PlayQueue::PauseMusic() {
  DebugLine(u"PauseMusic %d NoMusic=%d", Paused() ? 1 : 0, queue_.Count());
  PlayerEngine* engine = playback_.engine.get();
  // A toggle. When playing, this pauses the engine, publishes `Status` 1 and drops the audio
  // power.
  if (!Paused()) {
    if (engine != nullptr) engine->Pause();
    playback_.paused = true;
    PublishPaused(device_.Reg(), true);
    host_.SetAudioPower(false);
    DebugLine(u"paused");
    return;
  }
  // Resuming restarts the progress timer first. Without a loaded song or a current entry, the
  // shuffle's PlayShuffleAll takes over instead of a resume.
  if (engine != nullptr) engine->StartProgressTimer();
  if (!playback_.currentSongPresent || !queue_.HasCurrent()) {
    shuffle_.PlayShuffleAll();
    return;
  }
  if (engine != nullptr) engine->Resume();
  StartPlaying();
  DebugLine(u"unpaused");
}

void PlayQueue::LoadRandomMusic() {
  if (!queue_.HasCurrent()) return;
  shuffle_.LoadRandomMusic(Current().playMark, +1, false);
}

void PlayQueue::FullStop() {
  DebugLine(u"FullStop start");
  // Pausing first publishes the paused state and drops the audio power before the engine stops.
  // The list views are then synced with an empty path.
  if (!Paused()) PauseMusic();
  if (PlayerEngine* engine = playback_.engine.get()) engine->Stop();
  queue_.currentIndex = 0;
  ResetPlayIdentity();
  playback_.positionSeconds = 0;
  LeaveLoadedState();
  host_.RedrawScreen();
  SyncLists(u"");
  DebugLine(u"FullStop end");
}

void PlayQueue::Reload() {
  const Settings& settings = settings_;
  const std::vector<std::u16string>& songs = library_.LibrarySongs;
  DebugLine(u"Reload %s %d %d", settings.LastMusic, queue_.currentIndex, static_cast<int32_t>(songs.size()));
  // Nothing happens unless the library has songs and `LastMusic` names an existing file.
  if (songs.empty() || settings.LastMusic.empty() || !device_.Files().Exists(settings.LastMusic)) return;
  // A miss leaves no current entry, and LoadNorRMusic later starts from the top.
  queue_.currentIndex = -1;
  if (queue_.subListMode) {
    queue_.currentIndex = FindFrom(settings.LastMusic);
    DebugLine(u"Reload(PlaySubList) %d %d", queue_.currentIndex, queue_.Count());
  } else {
    // Outside sub-list mode, an empty queue is first filled with the library's songs.
    if (queue_.entries.empty()) {
      queue_.entries.reserve(songs.size());
      for (const std::u16string& song : songs) queue_.entries.push_back(QueueEntry{song, 0, 0});
    }
    // The queue holds the library's songs in their order, so it is searched directly.
    queue_.currentIndex = FindFrom(settings.LastMusic);
  }
  const std::u16string listName = platform::FormatString(
      260, u"%s (%d)", LastComponentOf(library_.LibraryRoot), static_cast<int32_t>(songs.size()));
  DebugLine(u"Reload %s", listName);
  host_.AssignAlbumFlow();
  if (!queue_.HasCurrent()) return;
  // Uses the saved position and paused state. A nonzero start leaves any pending seek in place.
  Play(settings.LastMusic, static_cast<int>(settings.LastDuration), settings.LastPaused != 0);
  LoadAlbumArt();
  ShowNowPlaying();
  RaiseMark();
  ReloadFolderGroup(true);
  shuffle_.MarkGroupHistory();
  SyncLists(Current().path);
}

// ---- Buttons ----

void PlayQueue::CycleRepeat() {
  // Cycles 0, 1, 2, 3 and back to 0. In sub-list mode, folder repeat is skipped, so repeat-all (1)
  // goes straight to repeat-one (3).
  uint8_t next = static_cast<uint8_t>((RepeatMode() + 1) % 4);
  if (queue_.subListMode && next == kRepeatFolder) next = kRepeatOne;
  settings_.RepeatAlbum = next;
  WriteSettingByte(device_.Reg(), u"RepeatAlbum", next);
  host_.RedrawPlayModeButtons();
}

void PlayQueue::CycleShuffle() {
  // A sub-list offers only off and song shuffle: from songs (1) the next value is (1+1)%2 = 0.
  const uint8_t modes = queue_.subListMode ? 2 : 3;
  const auto next = static_cast<uint8_t>((ShuffleMode() + 1) % modes);
  settings_.PlayShuffle = next;
  WriteSettingByte(device_.Reg(), u"PlayShuffle", next);
  // Song shuffle starts the identities over, and album shuffle marks the current group in the
  // shuffle's history.
  if (next == kShuffleSongs) ResetPlayIdentity();
  if (next == kShuffleAlbums) shuffle_.MarkGroupHistory();
  host_.RedrawPlayModeButtons();
}

}  // namespace mivo
