// The playback group of AppState: the play queue, the hosted player and what the shell reads of
// them (paused, position, duration). The player engine, its host and the tag reader it uses are made
// by the start-up hooks and released by the shutdown hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/PlayerFactory.h"
#include "playback/PlayQueueState.h"

namespace mivo {

class PlayerEngine;
class PlayerEngineHost;
class TagReader;
struct TagInfo;

// What the queue asks of the screens. Each is optional: an empty one is skipped while the screens
// are not there; the screen state itself is switched by the queue.
struct NowPlayingRequests {
  // The list views mark this song as current (empty: no song).
  std::function<void(std::u16string_view path)> SyncLists;
  // The Now Playing cover for the current song, loaded again.
  std::function<void()> LoadAlbumArt;
  // The Now Playing cover changes with an animation forward (+1) or backward (-1).
  std::function<void(int direction)> AnimateCover;
  // The song's texts for the Now Playing screen (null: none).
  std::function<void(const TagInfo* tags)> ShowSongTexts;
  // The header buttons after the Now Playing display changed between loaded and stopped.
  std::function<void()> UpdateHeaderButtons;
  // The repeat and shuffle buttons after a mode change.
  std::function<void()> RedrawPlayModeButtons;
  // The Now Playing song list after the folder group changed.
  std::function<void()> FolderGroupLayout;
  std::function<void()> RedrawScreen;
};

struct PlaybackState {
  PlaybackState();
  ~PlaybackState();
  PlaybackState(const PlaybackState&) = delete;
  PlaybackState& operator=(const PlaybackState&) = delete;

  PlayQueueState queue;
  // The Now Playing display is in its loaded state: a song is loaded (or about to be resumed).
  bool currentSongPresent = false;
  bool paused = true;
  uint32_t positionSeconds = 0;
  uint32_t durationSeconds = 0;
  // The audio device's power requirement is held while music plays.
  bool audioPowered = false;
  // The player the command line asked for; empty: the device's default.
  std::optional<platform::PlayerKind> playerKind;
  NowPlayingRequests requests;

  // Declared in this order so that the engine goes first and its host and reader outlive it.
  std::unique_ptr<TagReader> tagReader;
  std::unique_ptr<PlayerEngineHost> engineHost;
  std::unique_ptr<PlayerEngine> engine;
};

}  // namespace mivo
