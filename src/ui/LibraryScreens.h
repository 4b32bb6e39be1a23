// The library screens: Playlists (the play lists found by the scan and the On-The-Go list, the songs
// of one), Songs (every song, with the shuffle row), Artists (artists, an artist's albums with
// pictures, songs), Albums (albums with pictures, an album's songs) and the folder browser in which
// the library folder is chosen. Each shows one of the eight list views under the header bar; this
// component decides which, fills it from the library, and acts on what the user taps: a song plays
// with its list as the queue, a folder or album opens, the header's Up returns one level.
//
// The tab captions, the header captions and the buttons are made once at start-up from the language
// strings (DrawTabCaptions, DrawHeaderCaptions), and the bars are laid out for the screen
// (ComputeLayoutPositions).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/BottomBar.h"
#include "ui/HeaderBar.h"
#include "ui/ListView.h"
#include "ui/ScreensContext.h"
#include "ui/ScreensState.h"

namespace mivo {

class LibraryScreens {
 public:
  explicit LibraryScreens(ScreensContext& context);

  // ---- Start-up ----
  // Renders the five tab captions and keeps the tab texts as read (before the plurals are
  // lower-cased for counts).
  void DrawTabCaptions();
  // The header captions and the header's buttons.
  void DrawHeaderCaptions();
  // Lays out the header bar, the bottom bar and the lists for the screen.
  void ComputeLayoutPositions();
  // The Songs list from the library (the first screen).
  void BuildLibraryList();
  // After the display turned (its logical size is not the layout's): the layout, the captions, the
  // bars and every list made so far laid out again for the new size. False when nothing changed.
  bool FollowDisplaySize();

  // ---- What is shown ----
  // The list the screen shows; null for the screens without one (Now Playing, the flow, About).
  ListView* ShownList();
  std::optional<ListId> ShownListId() const;
  // The sub-list shown: the Playlists mode, the Artists or Albums sub-mode; 0 elsewhere.
  int SubState() const;
  // The tab of the screen shown (highlighted), and the tab that does not react because its top list
  // is shown.
  Tab SelectedTab() const;
  Tab UnreactiveTab() const;

  // ---- Acting on the user ----
  // A tab of the bottom bar was chosen.
  void ShowTab(Tab tab);
  // A row of the shown list was tapped at x.
  void OnListTap(std::u16string_view key, int x);
  void OnHeaderButton(HeaderButton button);
  // The header's Up button, as a key would press it: false when the shown list is at its top level
  // and the button does not show.
  bool GoUp();
  // The menu's "Set Library": the folder browser opens at BrowseFolderHome.
  void ShowFolderBrowser();
  // Back to the screen shown before (from Now Playing or About): a list screen as it was left (its
  // sub-list, header and scroll place); Now Playing from About; else the Songs list.
  void ReturnTo(ScreenState screen);
  // The clearing question's "Clear Playlist": the On-The-Go list is emptied and shown.
  void ClearOnTheGoList();

  // ---- Asked by the library and the queue ----
  // Marks the playing song in the song lists (empty: none); the list the queue came from scrolls
  // to it. Logs "SyncLists".
  void SyncLists(std::u16string_view path);
  void ShowSongsList();
  void FillSongsList();
  // Empties the lists made from the library so that each is rebuilt when shown.
  void EmptyListViews();
  void RefillShownList();
  // The header's buttons and title for the screen shown (also after a song was loaded or stopped).
  void UpdateHeaderButtons();

 private:
  ListView& List(ListId id) { return context_.state().lists[static_cast<size_t>(id)]; }
  void RenderTabs();
  void PrepareList(ListId id, ListStyle style, int headerOffset);
  bool UpShown() const;
  void Show(ScreenState screen);
  // Show, sliding the new screen in when it is another screen than the one shown.
  void ShowSliding(ScreenState screen, SlideFrom from);
  SlideFrom SlideFromFor(ScreenState screen) const;
  void ShowList(ListId id);
  void FillList(ListId id);
  void FillSongs();
  void NeedAlbumTable();
  void FillAlbums();
  void FillAlbumSongs(std::u16string_view folder);
  void FillArtistSongs(std::u16string_view artist);
  void FillArtists();
  void FillArtistAlbums();
  void FillPlaylists();
  void FillPlaylistSongs(std::u16string_view path);
  void FillOnTheGo();
  void FillFolders();
  void AddAddMode(ListView& list);
  void Rebuilt(ListId id, bool pictures);
  void PlayFromList(ListId id, std::u16string_view key);
  void TapSpecial(ListId id, std::u16string_view key);
  void TapFolder(std::u16string_view key, int x);
  void Back();
  std::vector<std::u16string> SongKeys(ListId id);
  std::u16string TabText(Tab tab) const;

  ScreensContext& context_;
};

}  // namespace mivo
