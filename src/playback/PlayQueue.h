// The play queue's operations: filling it, choosing the next and previous song by the repeat and
// shuffle settings, album-wise stepping within the current folder, pause and the full stop, and the
// restore of the last song at start. A PlayQueue works on the playback group, the settings and the
// library's songs, hands songs to the player engine, and asks its host for the screens. It owns the
// shuffle choice. Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Settings.h"
#include "library/LibraryState.h"
#include "library/PlayQueueState.h"
#include "platform/Device.h"
#include "playback/PlaybackState.h"
#include "playback/QueueHost.h"
#include "playback/Shuffle.h"

namespace mivo {

// `RepeatAlbum` and `PlayShuffle` values.
inline constexpr uint8_t kRepeatNone = 0;
inline constexpr uint8_t kRepeatAll = 1;
inline constexpr uint8_t kRepeatFolder = 2;
inline constexpr uint8_t kRepeatOne = 3;
inline constexpr uint8_t kShuffleOff = 0;
inline constexpr uint8_t kShuffleSongs = 1;
inline constexpr uint8_t kShuffleAlbums = 2;

class PlayQueue {
 public:
  PlayQueue(PlaybackState& playback, Settings& settings, const LibraryState& library, platform::Device& device,
            QueueHost& host);
  PlayQueue(const PlayQueue&) = delete;
  PlayQueue& operator=(const PlayQueue&) = delete;

  // ---- Filling and choosing a song ----
  // Plays `path`, which the queue holds; false (and nothing changes) when it does not.
  bool SetPlayMusic(std::u16string_view path);
  // The song rows of a list the user chose (special rows already left out) become the queue.
  void LoadListToQueue(const std::vector<std::u16string>& songs);
  // Every song of the library, in library order, becomes the queue (not a sub-list).
  void LoadLibraryToQueue();
  // Now Playing's song list: song `index` of the current folder, in sub-list mode and not.
  void PlayCurrentAlbumPlayList(int32_t index);
  void PlayGroupSong(int32_t groupIndex);

  // ---- Next and previous ----
  void LoadNorRMusic();
  void LoadNextMusic(bool groupSkip);
  void Prev();
  void NextFolderGroup();
  void PrevFolderGroup();

  // ---- Transport ----
  void PauseMusic();
  // A random song from the current entry's mark on (the remote control's command 105).
  void LoadRandomMusic();
  void FullStop();
  // Start-up: finds `LastMusic` in the queue and loads it at its saved position.
  void Reload();

  // ---- The Now Playing buttons ----
  void CycleRepeat();
  void CycleShuffle();

  // ---- Steps the shuffle shares ----
  void ResetPlayIdentity();
  void ReloadFolderGroup(bool search);
  void RewindToGroupStart();
  // Raises the current entry's mark and plays it from its start.
  void PlayCurrentEntry();
  // Plays the current entry from its start, paused when the queue is; the list views follow.
  void PlayEntryWithoutMark();
  void RaiseMark();
  void ClearPendingSeek();
  void LoadAlbumArt();

  PlayQueueState& State() { return queue_; }
  QueueEntry& Current() { return queue_.entries[static_cast<size_t>(queue_.currentIndex)]; }
  bool Paused() const;
  uint8_t RepeatMode() const;
  uint8_t ShuffleMode() const;

  // ---- What the shuffle choice works with ----
  Shuffle& ShuffleChoice() { return shuffle_; }
  Settings& ProgramSettings() { return settings_; }
  const LibraryState& Library() const { return library_; }
  platform::Device& Device() { return device_; }
  QueueHost& Host() { return host_; }

 private:
  int32_t FindFrom(std::u16string_view path) const;
  int Play(std::u16string_view path, int startSeconds, bool startPaused);
  void SyncLists(std::u16string_view path);
  void StartPlaying();
  void RestartSong();
  void ShowNowPlaying();
  void LeaveLoadedState();
  void NextInFolderOrder(bool groupSkip);
  void PrevInOrder();

  PlaybackState& playback_;
  PlayQueueState& queue_;
  Settings& settings_;
  const LibraryState& library_;
  platform::Device& device_;
  QueueHost& host_;
  Shuffle shuffle_;
};

}  // namespace mivo
