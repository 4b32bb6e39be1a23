/*
 * Maps a screen and its sub-mode in the screens state to the list it shows and to its sub-list
 * number. The On-The-Go mode shows the PlaylistSongs list, and an artist's songs use AlbumSongs.
 */
#include "ui/ScreensState.h"

namespace mivo {

std::optional<ListId> ShownListOf(const ScreensState& state, ScreenState screen) {
  switch (screen) {
    case ScreenState::Playlists:
      return state.playlistsMode == PlaylistsMode::Lists ? ListId::Playlists : ListId::PlaylistSongs;
    case ScreenState::Songs:
      return ListId::Songs;
    case ScreenState::Artists:
      return state.artistsMode == ArtistsMode::Artists  ? ListId::Artists
             : state.artistsMode == ArtistsMode::Albums ? ListId::ArtistAlbums
                                                        : ListId::AlbumSongs;
    case ScreenState::Albums:
      return state.albumsMode == AlbumsMode::Albums ? ListId::Albums : ListId::AlbumSongs;
    case ScreenState::FolderBrowser:
      return ListId::Folders;
    default:
      return std::nullopt;
  }
}

// Returns the raw enum values, so the Albums screen gives 1 or 2, never 0.
int SubStateOf(const ScreensState& state, ScreenState screen) {
  switch (screen) {
    case ScreenState::Playlists: return static_cast<int>(state.playlistsMode);
    case ScreenState::Artists: return static_cast<int>(state.artistsMode);
    case ScreenState::Albums: return static_cast<int>(state.albumsMode);
    default: return 0;
  }
}

}  // namespace mivo
