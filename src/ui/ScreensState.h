// The screens group of the presentation state: the eight list views kept for the whole run, the
// header bar and the bottom bar with their captions and buttons, which sub-list each library screen
// shows, and the finger's drag.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/ScreenState.h"
#include "pixels/Surface.h"
#include "ui/BottomBar.h"
#include "ui/Captions.h"
#include "ui/HeaderBar.h"
#include "ui/ListView.h"
#include "ui/NowPlayingState.h"
#include "ui/Menu.h"
#include "ui/NoticePanel.h"
#include "ui/TouchInput.h"

namespace mivo {

// The eight lists. AlbumSongs shows an album's songs and an artist's songs; PlaylistSongs a
// playlist file's songs and the On-The-Go list.
enum class ListId : uint8_t {
  Songs = 0,
  Albums,
  AlbumSongs,
  Artists,
  ArtistAlbums,
  Playlists,
  PlaylistSongs,
  Folders,
};
inline constexpr size_t kListCount = 8;

// The pop-up panel shown (the `panel` dump key).
inline constexpr uint8_t kPanelNone = 0;
inline constexpr uint8_t kPanelMenu = 1;
inline constexpr uint8_t kPanelNotice = 2;

// What the Playlists screen shows.
enum class PlaylistsMode : uint8_t { Lists = 0, PlaylistSongs = 1, OnTheGo = 2 };
// What the Artists screen shows (the numbers are the sub-modes).
enum class ArtistsMode : uint8_t { Artists = 0, Albums = 1, Songs = 2 };
// What the Albums screen shows.
enum class AlbumsMode : uint8_t { Albums = 1, Songs = 2 };

// The buttons of the header bar and the button row, made once from the captions.
struct ScreenButtons {
  Surface up;          // "Up" with the back arrow
  Surface nowPlaying;  // "Now Playing"
  Surface done;        // " Done "
  Surface add;         // the On-The-Go list's add button
  Surface editClear;   // the On-The-Go button row: Edit | Clear
  Surface doneRow;     // the On-The-Go button row in edit mode: Done
  Surface scaledArrow; // the folder list's row arrow at the row's size
  Surface shuffleIcon, albumShuffleIcon;  // the shuffle rows' icons at the row's size
};

struct ScreensState {
  std::array<ListView, kListCount> lists;
  HeaderBar header;
  BottomBar bottomBar;
  TabCaptionSurfaces tabCaptions;
  // The tab texts as read (counts use the lower-cased ones in LanguageStrings).
  std::array<std::u16string, kTabCount> tabTexts;
  HeaderCaptions headerCaptions;
  ScreenButtons buttons;
  // The folder browser's hint, drawn above its list.
  Surface folderHint;

  PlaylistsMode playlistsMode = PlaylistsMode::Lists;
  ArtistsMode artistsMode = ArtistsMode::Artists;
  AlbumsMode albumsMode = AlbumsMode::Albums;
  bool artistOnlyAlbum = false;  // the artist's songs list came straight from the artist (one album)
  bool onTheGoEditing = false;
  bool onTheGoAdding = false;    // the library lists add the songs tapped to On-The-Go
  std::u16string chosenArtist;
  // What the AlbumSongs list shows: an album's folder, or an artist's name.
  std::u16string albumSongsSource;
  bool albumSongsOfArtist = false;
  std::u16string openPlaylist;
  std::array<std::u16string, kListCount> titles;
  // The list the play queue was last built from: SyncLists scrolls it to the playing row.
  std::optional<ListId> queueSource;
  // The list whose folders the list worker last got, and the worker's progress seen.
  std::optional<ListId> handedToWorker;
  uint32_t workerRowsSeen = 0;
  bool built = false;  // the bars and lists are laid out for the screen
  // The pop-up panel shown (kPanelNone, kPanelMenu, kPanelNotice), the menu and the notice.
  uint8_t panel = kPanelNone;
  Menu menu;
  NoticePanel notice;

  NowPlayingState nowPlaying;

  // The finger.
  DragTracker drag;
  FlickInertia inertia{kFlickK, kFlickDecay};
  bool draggingScreen = false;  // a press of Now Playing or the album flow started a drag
  std::optional<BarGeometry> volumeDrag;
  std::optional<SeekDrag> seekDrag;
  bool barPressed = false;      // the press went to the bottom bar
  bool headerPressed = false;   // the press went to a header button
};

// The list the screen shows (none for Now Playing, the album flow and About), and the sub-list
// number shown: the Playlists mode, the Artists or Albums sub-mode; 0 elsewhere.
std::optional<ListId> ShownListOf(const ScreensState& state, ScreenState screen);
int SubStateOf(const ScreensState& state, ScreenState screen);

}  // namespace mivo
