/*
 * Builds, fills and shows the library's list screens (songs, albums, artists, an artist's albums,
 * an album's or artist's songs, playlists, the On-The-Go list and the folder browser) and turns
 * taps on them into playback or navigation. Start-up runs DrawTabCaptions, DrawHeaderCaptions and
 * ComputeLayoutPositions in that order; the last sets state.built, which UpdateHeaderButtons and
 * FollowDisplaySize wait for. Each Fill function calls PrepareList, clears the list view, adds
 * rows, stores a title in state.titles and ends in Rebuilt, which refreshes the header and greys
 * songs already on the On-The-Go list. The modes in ScreensState (playlistsMode, artistsMode,
 * albumsMode, onTheGoAdding, onTheGoEditing) decide which list a screen shows and are changed by
 * taps, Back and the header buttons before the screen is shown again.
 */
#include "ui/LibraryScreens.h"

#include <algorithm>

#include "library/AlbumCache.h"
#include "library/AlbumList.h"
#include "library/AlbumTable.h"
#include "library/ArtistList.h"
#include "library/FolderBrowser.h"
#include "library/OnTheGo.h"
#include "library/PathHelpers.h"
#include "library/Playlist.h"
#include "library/TagReader.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "pixels/Blit.h"
#include "pixels/Scale.h"

namespace mivo {

namespace {

// Geometry in units of the layout (<< s).
constexpr int kHeaderBandHeight = 40;   // the header bar under the status bar
// With the band 40 units tall, row 0 starts 2 units above the band's bottom: at shift 0 with a
// 16-pixel top bar the band ends at 56 while row 0 starts at 54.
constexpr int kListTopInBand = 38;      // row 0's top, two units into the band's bottom edge
constexpr int kTextLeft = 6;
constexpr int kRightMargin = 6;
constexpr int kIndicatorLeft = 5;       // from the right edge
constexpr int kIndicatorRight = 1;
constexpr int kHeaderMargin = 4;
constexpr int kHeaderButtonHeight = 30;
// TapFolder counts a tap this close to the right edge as a tap on the arrow: on a 480-wide screen
// at shift 1, any x from 400 on.
constexpr int kArrowColumn = 40;        // the folder list's arrow column at the right
constexpr int kHintMargin = 6;
constexpr ColourRef kHeaderTitleColour = 0x00FFFFFF;
constexpr ColourRef kHintColour = 0x00505050;
constexpr ColourRef kWhite = 0x00FFFFFF;
constexpr int kTitleWeight = 600;
// The capacity handed to FormatString for the numbered album song captions.
constexpr size_t kCaptionCapacity = 260;

// The colour under the header title: the middle of the top-bar gradient.
ColourRef HeaderBackground(const Surface& strip, const PixelFormat& format) {
  // A strip with no pixels gives colour 0; otherwise the first pixel of the middle row is read,
  // row 16 for a 32-row strip.
  if (!strip.HasPixels()) return 0;
  return ColourOfPixel(format, strip.Row(strip.height() / 2)[0]);
}

// A skin picture fitted into a square of the given side (a picture meant for the large layout on a
// small screen), keeping its coverage.
void FitIcon(const PixelFormat& format, Surface& icon, const Surface& picture, int side) {
  // When ShrinkInside fails, the icon is marked empty, so it is not left holding pixels of a
  // different size.
  if (!ShrinkInside(format, icon, picture, side, side)) icon.MarkEmpty();
}

// Only one leading backslash is dropped: "\Music" shows as "Music". FillFolders keeps the whole
// text as the row key, and TapFolder matches on that whole text.
std::u16string FolderName(std::u16string_view rowText) {
  return std::u16string(!rowText.empty() && rowText.front() == u'\\' ? rowText.substr(1) : rowText);
}

}  // namespace

// Only a reference is held, so the context must outlive this object.
LibraryScreens::LibraryScreens(ScreensContext& context) : context_(context) {}

// ---- Start-up ----

void LibraryScreens::DrawTabCaptions() {
  ScreensState& state = context_.state();
  const LanguageStrings& s = context_.strings;
  // The order is the index TabText uses with a Tab's value, and DrawHeaderCaptions reads entries
  // 0, 2 and 3 as the Playlists, Artists and Albums captions, so both depend on this order.
  state.tabTexts = {s.Playlists, s.Songs, s.Artists, s.Albums, s.More};
  RenderTabs();
}

void LibraryScreens::RenderTabs() {
  ScreensState& state = context_.state();
  PresentationState& p = context_.presentation;
  // Without a text renderer the captions are kept but nothing is drawn.
  if (!p.text) return;
  TextDrawing drawing{*p.text, p.display.pixelFormat()};
  const TabTexts texts{state.tabTexts[0], state.tabTexts[1], state.tabTexts[2], state.tabTexts[3],
                       state.tabTexts[4]};
  RenderTabCaptions(drawing, state.tabCaptions, texts, p.display.logicalWidth(), p.layout.shift);
}

void LibraryScreens::DrawHeaderCaptions() {
  ScreensState& state = context_.state();
  const LanguageStrings& s = context_.strings;
  // Reads tabTexts, so DrawTabCaptions must have run first. The caption strings are stored even
  // when no text renderer is present below.
  state.headerCaptions = MakeHeaderCaptions(s.Up, state.tabTexts[0], state.tabTexts[2], state.tabTexts[3],
                                            s.NowPlaying, s.HeaderDone);
  PresentationState& p = context_.presentation;
  if (!p.text) return;
  TextDrawing drawing{*p.text, p.display.pixelFormat()};
  const Layout& layout = p.layout;
  const Skin& skin = p.skin;
  const int height = layout.Scaled(kHeaderButtonHeight);
  const Font font = p.fonts.smallFont;
  ScreenButtons& b = state.buttons;
  // Each button that cannot be made is marked empty. Only Up carries a back-button picture; the
  // others get none.
  if (!MakeCaptionButton(drawing, b.up, skin.smallButton, &skin.backButtons[0], state.headerCaptions.up, font, height))
    b.up.MarkEmpty();
  Font nowPlayingFont = font;
  // The Now Playing caption is the only one drawn with its own weight.
  nowPlayingFont.weight = kNowPlayingCaptionWeight;
  if (!MakeCaptionButton(drawing, b.nowPlaying, skin.smallButton, nullptr, state.headerCaptions.nowPlaying,
                         nowPlayingFont, height))
    b.nowPlaying.MarkEmpty();
  if (!MakeCaptionButton(drawing, b.done, skin.smallButton, nullptr, state.headerCaptions.done, font, height))
    b.done.MarkEmpty();
  if (!MakeCaptionButton(drawing, b.add, skin.smallButton, nullptr, u" + ", font, height)) b.add.MarkEmpty();
  // The On-The-Go button row: two buttons in the halves of the row, or the one Done button.
  const int rowWidth = p.display.logicalWidth();
  Surface edit, clear;
  // The && stops after a failed Edit button, so Clear is made only when Edit was made.
  const bool made = MakeCaptionButton(drawing, edit, skin.smallButton, nullptr, u" " + s.Edit + u" ", font, height) &&
                    MakeCaptionButton(drawing, clear, skin.smallButton, nullptr, u" " + s.Clear + u" ", font, height);
  // Both buttons share one surface the width of the row, so the list can show them as a single
  // row; if either button or the reshape fails, that row picture is empty.
  if (made && b.editClear.Reshape(rowWidth, height, true)) {
    // Clearing the coverage first leaves no leftover coverage outside the two buttons.
    std::fill(b.editClear.coverage().begin(), b.editClear.coverage().end(), uint8_t{0});
    // Each button is centred in its half: a 240-wide row and a 60-wide Edit button put Edit at
    // (120 - 60) / 2 = 30, and Clear at 120 plus its own centring offset.
    BlitToSurface(drawing.format, b.editClear, edit, (rowWidth / 2 - edit.width()) / 2, 0, 0, 0, 0, 0, SRCCOPY, kOpaque);
    BlitToSurface(drawing.format, b.editClear, clear, rowWidth / 2 + (rowWidth / 2 - clear.width()) / 2, 0, 0, 0, 0, 0,
                  SRCCOPY, kOpaque);
  } else {
    b.editClear.MarkEmpty();
  }
  // doneRow is made again from done on every call and stays empty when done has no pixels;
  // PrepareList gives it to the On-The-Go list while editing.
  b.doneRow.MarkEmpty();
  if (b.done.HasPixels()) Scale(drawing.format, b.doneRow, b.done, 0, 0, false, false);
}

void LibraryScreens::ComputeLayoutPositions() {
  PresentationState& p = context_.presentation;
  ScreensState& state = context_.state();
  const Layout& layout = p.layout;
  const int width = p.display.logicalWidth();
  const int height = p.display.logicalHeight();
  // Laid out before any list because PrepareList ends each list's viewport at bottomBar.top().
  state.bottomBar.Layout(width, height, layout.shift);
  state.bottomBar.SetGlowPicture(&p.skin.pressed);
  state.header.Build(0, layout.topBarHeight, width, layout.Scaled(kHeaderBandHeight), layout.Scaled(kHeaderMargin),
                     kOpaque, &p.skin.menuStrip, &p.skin.pressed, layout.unit);
  const PixelFormat& format = p.display.pixelFormat();
  // Icons take 4/5 of a row and the arrow 2/3, with integer division: a 30-pixel row gives 24 and
  // 20, a 60-pixel row 48 and 40.
  const int iconSide = layout.listRowHeight * 4 / 5;
  FitIcon(format, state.buttons.shuffleIcon, p.skin.songShuffleIcon, iconSide);
  FitIcon(format, state.buttons.albumShuffleIcon, p.skin.albumShuffleIcon, iconSide);
  FitIcon(format, state.buttons.scaledArrow, p.skin.rowArrow, layout.listRowHeight * 2 / 3);
  if (p.text) {
    TextDrawing drawing{*p.text, format};
    // The hint wraps to the width less a margin on each side (240 - 12 = 228 at shift 0) within
    // two rows' height. When it cannot be drawn it is marked empty, and FillFolders then gives the
    // folder list no offset for it.
    if (!RenderTextWithFont(drawing, state.folderHint, p.fonts.smallFont, kHintColour, context_.strings.LibraryHints,
                            DT_WORDBREAK, width - layout.Scaled(2 * kHintMargin), layout.listRowHeight * 2, 0, kWhite,
                            false, 0))
      state.folderHint.MarkEmpty();
  }
  // Until this is set, UpdateHeaderButtons and FollowDisplaySize return early.
  state.built = true;
}

// Only Songs is filled here; ShowList fills every other list when it is first shown empty.
void LibraryScreens::BuildLibraryList() { FillSongs(); }

bool LibraryScreens::FollowDisplaySize() {
  PresentationState& p = context_.presentation;
  ScreensState& state = context_.state();
  const int width = p.display.logicalWidth(), height = p.display.logicalHeight();
  // Does nothing before start-up has finished, for a width of zero or less, or when the size
  // matches the one the layout was last computed for; turning a 240×320 screen to 320×240 passes.
  if (!state.built || width <= 0 || (width == p.layout.screenWidth && height == p.layout.screenHeight)) return false;
  const bool openGl = p.screenOutput && p.screenOutput->openGlAvailable();
  // The shift is kept, so only the width and height change.
  p.layout = ComputeLayout(p.layout.shift, width, height, openGl);
  // Tabs, then captions, then positions, in the same order as at start-up; the lists refilled
  // below use the new sizes and bottom bar.
  RenderTabs();
  DrawHeaderCaptions();
  ComputeLayoutPositions();
  // Every list made so far, made again for the new width and height, where it was.
  for (size_t i = 0; i < kListCount; ++i) {
    const ListId id = static_cast<ListId>(i);
    ListView& list = List(id);
    // Lists never filled stay empty here; ShowList fills them later.
    if (list.rowCount() == 0) continue;
    // Offset and current row are read before FillList clears the list; a current row past the new
    // end becomes -1.
    const int offset = list.offset();
    const int current = list.currentRow();
    FillList(id);
    list.ScrollTo(offset);
    list.SetCurrentRow(current < list.rowCount() ? current : -1);
  }
  UpdateHeaderButtons();
  return true;
}

// ---- Lists ----

void LibraryScreens::PrepareList(ListId id, ListStyle style, int headerOffset) {
  PresentationState& p = context_.presentation;
  const Layout& layout = p.layout;
  const Skin& skin = p.skin;
  ScreensState& state = context_.state();
  ListView& list = List(id);
  const int width = p.display.logicalWidth();
  // The band covers the top bar and the header bar; list rows are laid out below it.
  const int band = layout.topBarHeight + layout.Scaled(kHeaderBandHeight);
  // A picture row is a small cover plus 2 pixels, unscaled: 66 + 2 = 68 at shift 1.
  const int rowHeight = style == ListStyle::Pictures ? layout.smallCover + 2 : layout.listRowHeight;
  const Display& display = p.display;
  // The row origin sits 2 units above the viewport set below, and both move down by headerOffset,
  // which only FillFolders makes nonzero.
  list.Setup(band, width, rowHeight, layout.Scaled(kRightMargin), layout.Scaled(kTextLeft),
             layout.topBarHeight + layout.Scaled(kListTopInBand) + headerOffset, display.MakeColour(200, 200, 200),
             display.MakeColour(82, 112, 246));
  ListLook look;
  look.rowFont = p.fonts.listFont;
  look.secondFont = p.fonts.smallFont;
  list.SetFonts(look);
  list.SetIndicator(width - layout.Scaled(kIndicatorLeft), width - layout.Scaled(kIndicatorRight),
                    display.MakeColour(82, 112, 246));
  // The viewport ends at the bottom bar's top, so ComputeLayoutPositions must have laid out the
  // bottom bar first.
  list.SetViewport(0, band + headerOffset, width, state.bottomBar.top());
  list.SetStyle(style);
  ListPictures pictures;
  pictures.songShuffle = &state.buttons.shuffleIcon;
  pictures.albumShuffle = &state.buttons.albumShuffleIcon;
  pictures.defaultPicture = &skin.smallDefaultCover;
  // Only the PlaylistSongs view gets a button-row picture: the Done row while editing the
  // On-The-Go list, otherwise the Edit and Clear row.
  pictures.button = id == ListId::PlaylistSongs
                        ? (state.onTheGoEditing ? &state.buttons.doneRow : &state.buttons.editClear)
                        : nullptr;
  // The playing marker goes on song lists only; the arrow goes on Folders only.
  const bool songs = id == ListId::Songs || id == ListId::AlbumSongs || id == ListId::PlaylistSongs;
  if (songs) pictures.playing = &skin.playingMarker;
  if (id == ListId::Folders) pictures.arrow = &state.buttons.scaledArrow;
  // Row pictures are passed only for the Pictures style.
  list.SetPictures(pictures, style == ListStyle::Pictures ? context_.rowPictures : nullptr);
}

void LibraryScreens::Rebuilt(ListId id, bool pictures) {
  ListView& list = List(id);
  list.Rebuild(pictures);
  // The header is refreshed only when the rebuilt list is the one on screen.
  if (ShownListId() == id) UpdateHeaderButtons();
  if (context_.state().onTheGoAdding) {
    // Songs already on the On-The-Go list cannot be added twice.
    for (int i = list.specialRowCount(); i < list.rowCount(); ++i) {
      const std::u16string_view key = list.row(i).key;
      const auto& rows = context_.library.OnTheGo.rows;
      const bool onList = std::any_of(rows.begin(), rows.end(), [&key](const LibraryRow& r) { return r.key == key; });
      if (onList) list.SetRowFlags(i, kRowGreyed);
    }
  }
}

void LibraryScreens::AddAddMode(ListView& list) {
  // The Add All Songs row appears only in add mode, and only on a list that has rows.
  if (context_.state().onTheGoAdding && !list.empty()) list.AddAddAllSongsRow(context_.strings.AddAllSongs);
}

std::u16string LibraryScreens::TabText(Tab tab) const {
  return context_.state().tabTexts[static_cast<size_t>(tab)];
}

void LibraryScreens::FillSongs() {
  const LanguageStrings& s = context_.strings;
  const bool adding = context_.state().onTheGoAdding;
  // Add mode uses the Icons style; leaving add mode clears and refills Songs so it returns to the
  // Text style.
  PrepareList(ListId::Songs, adding ? ListStyle::Icons : ListStyle::Text, 0);
  ListView& list = List(ListId::Songs);
  list.Clear();
  const std::vector<std::u16string>& songs = context_.library.LibrarySongs;
  // Summing every song's length first lets ReserveRows size the row and text storage once. Each
  // row's key is the whole path and its text the file name.
  size_t characters = 0;
  for (const std::u16string& song : songs) characters += song.size();
  list.ReserveRows(songs.size(), characters);
  for (const std::u16string& song : songs) list.AddRow(song, FileNameOf(song));
  // Shuffle needs at least two songs and is hidden in add mode. The 1 is the value TappedSpecial
  // returns for this row, which TapSpecial treats as shuffle play from this list.
  if (songs.size() >= 2 && !adding) list.AddShuffleRow(s.Shuffle, 1);
  AddAddMode(list);
  context_.state().titles[static_cast<size_t>(ListId::Songs)] =
      CountCaption(context_.strings, TabText(Tab::Songs), static_cast<int>(songs.size()), CountNoun::Song);
  Rebuilt(ListId::Songs, false);
}

// The album table is built when a list first needs it (the cache read at start-up leaves none).
void LibraryScreens::NeedAlbumTable() {
  LibraryState& library = context_.library;
  // The table is built only when it is empty and the library has albums, so later calls cost
  // nothing.
  if (library.AlbumTable.empty() && library.AlbumCount() > 0) AssignAF(library, context_.libraryHost);
}

void LibraryScreens::FillAlbums() {
  NeedAlbumTable();
  PrepareList(ListId::Albums, ListStyle::Pictures, 0);
  ListView& list = List(ListId::Albums);
  list.Clear();
  // With no album list the view stays empty and the stored title is left as it was.
  std::optional<LibraryList> albums = InitializeAlbumList(context_.library, context_.strings, 0);
  if (albums) {
    for (const LibraryRow& row : albums->rows) list.AddRow(row.key, row.text);
    context_.state().titles[static_cast<size_t>(ListId::Albums)] = albums->title;
  }
  // The 2 is the value TapSpecial treats as shuffle by albums over the whole library.
  if (list.rowCount() >= 2 && !context_.state().onTheGoAdding) list.AddShuffleRow(context_.strings.ShuffleAlbums, 2);
  Rebuilt(ListId::Albums, true);
  // Reset after each picture list is filled, as in FillArtistAlbums and EmptyListViews.
  context_.state().handedToWorker.reset();
}

void LibraryScreens::FillAlbumSongs(std::u16string_view folder) {
  // Recorded so FillList can fill this list again later (after a resize or RefillShownList); the
  // false flag makes FillList choose the album path.
  context_.state().albumSongsSource = std::u16string(folder);
  context_.state().albumSongsOfArtist = false;
  PrepareList(ListId::AlbumSongs, context_.state().onTheGoAdding ? ListStyle::Icons : ListStyle::Text, 0);
  ListView& list = List(ListId::AlbumSongs);
  list.Clear();
  Album album;
  album.folderPath = folder;
  TagReader* tags = context_.playback.tagReader.get();
  // Without a tag reader no songs are added, so no Shuffle row appears and the caption counts 0.
  if (tags) {
    for (const AlbumSongRow& song : LoadAlbumSongs(album, AlbumSongsUse::SongsList, context_.device.Files(), *tags)) {
      // Songs with an empty path are skipped.
      if (song.path.empty()) continue;
      // Album songs show their tag value as a track number, e.g. tag 3 and text "Song" give "3.
      // Song", with FormatTime of the value as the third column.
      list.AddRow(song.path, platform::FormatString(kCaptionCapacity, u"%d. %s", song.row.tag, song.row.text),
                  FormatTime(song.row.value));
    }
  }
  // normalRowCount leaves special rows out of both the Shuffle test and the caption's count.
  if (list.normalRowCount() >= 2 && !context_.state().onTheGoAdding) list.AddShuffleRow(context_.strings.Shuffle, 1);
  AddAddMode(list);
  context_.state().titles[static_cast<size_t>(ListId::AlbumSongs)] =
      CountCaption(context_.strings, LastComponentOf(folder), list.normalRowCount(), CountNoun::Song);
  Rebuilt(ListId::AlbumSongs, false);
}

void LibraryScreens::FillArtistSongs(std::u16string_view artist) {
  context_.state().albumSongsSource = std::u16string(artist);
  context_.state().albumSongsOfArtist = true;
  PrepareList(ListId::AlbumSongs, context_.state().onTheGoAdding ? ListStyle::Icons : ListStyle::Text, 0);
  ListView& list = List(ListId::AlbumSongs);
  list.Clear();
  TagReader* tags = context_.playback.tagReader.get();
  // Without a tag reader the loop stops at the first album, so the list stays without songs.
  for (size_t index : ArtistSongAlbums(context_.library, artist)) {
    if (!tags) break;
    const Album& album = context_.library.AlbumTable[index];
    // Unlike FillAlbumSongs, an artist's songs get no track number in front of the text.
    for (const AlbumSongRow& song : LoadAlbumSongs(album, AlbumSongsUse::SongsList, context_.device.Files(), *tags))
      if (!song.path.empty()) list.AddRow(song.path, song.row.text, FormatTime(song.row.value));
  }
  if (list.normalRowCount() >= 2 && !context_.state().onTheGoAdding) list.AddShuffleRow(context_.strings.Shuffle, 1);
  AddAddMode(list);
  context_.state().titles[static_cast<size_t>(ListId::AlbumSongs)] =
      CountCaption(context_.strings, artist, list.normalRowCount(), CountNoun::Song);
  Rebuilt(ListId::AlbumSongs, false);
}

void LibraryScreens::FillArtists() {
  NeedAlbumTable();
  PrepareList(ListId::Artists, ListStyle::Text, 0);
  ListView& list = List(ListId::Artists);
  list.Clear();
  LibraryList artists = ArtistList(context_.library, context_.strings);
  for (const LibraryRow& row : artists.rows) list.AddRow(row.key, row.text);
  context_.state().titles[static_cast<size_t>(ListId::Artists)] = artists.title;
  Rebuilt(ListId::Artists, false);
}

void LibraryScreens::FillArtistAlbums() {
  ScreensState& state = context_.state();
  PrepareList(ListId::ArtistAlbums, ListStyle::Pictures, 0);
  ListView& list = List(ListId::ArtistAlbums);
  list.Clear();
  // chosenArtist is set by the Artists tap in OnListTap before this runs.
  ArtistAlbums albums = ArtistListAlbum(context_.library, context_.strings, state.chosenArtist);
  for (const LibraryRow& row : albums.list.rows) list.AddRow(row.key, row.text);
  // All Songs is added only when the artist has albums; its tap reaches TapSpecial, which fills
  // AlbumSongs with FillArtistSongs.
  if (!list.empty()) list.AddAllSongsRow(context_.strings.AllSongs);
  state.titles[static_cast<size_t>(ListId::ArtistAlbums)] = albums.list.title;
  Rebuilt(ListId::ArtistAlbums, true);
  state.handedToWorker.reset();
}

void LibraryScreens::FillPlaylists() {
  PrepareList(ListId::Playlists, ListStyle::Text, 0);
  ListView& list = List(ListId::Playlists);
  list.Clear();
  for (const std::u16string& path : context_.library.PlaylistFiles) list.AddRow(path, FileNameOf(path));
  // The On-The-Go row is always added, even with no playlist files; the caption counts
  // PlaylistCount, not list rows.
  list.AddOnTheGoRow(context_.strings.OnTheGo);
  context_.state().titles[static_cast<size_t>(ListId::Playlists)] = CountCaption(
      context_.strings, TabText(Tab::Playlists), static_cast<int>(context_.library.PlaylistCount()), CountNoun::Playlist);
  Rebuilt(ListId::Playlists, false);
}

void LibraryScreens::FillPlaylistSongs(std::u16string_view path) {
  PrepareList(ListId::PlaylistSongs, ListStyle::Text, 0);
  ListView& list = List(ListId::PlaylistSongs);
  list.Clear();
  LibraryList songs = OpenPlaylist(context_.device.Files(), path);
  for (const LibraryRow& row : songs.rows) list.AddRow(row.key, row.text);
  if (list.normalRowCount() >= 2) list.AddShuffleRow(context_.strings.Shuffle, 1);
  context_.state().titles[static_cast<size_t>(ListId::PlaylistSongs)] = songs.title;
  Rebuilt(ListId::PlaylistSongs, false);
}

void LibraryScreens::FillOnTheGo() {
  ScreensState& state = context_.state();
  // Shares the PlaylistSongs view with FillPlaylistSongs; FillList chooses between them by
  // playlistsMode.
  PrepareList(ListId::PlaylistSongs, ListStyle::Text, 0);
  ListView& list = List(ListId::PlaylistSongs);
  list.Clear();
  int songs = 0;
  for (const LibraryRow& row : context_.library.OnTheGo.rows) {
    // Special rows stored in the On-The-Go list are skipped, so songs counts real songs only.
    if (IsSpecialRow(row)) continue;
    list.AddRow(row.key, row.text);
    ++songs;
  }
  // The button row is always added; Shuffle is hidden while editing, since a tap on a song then
  // removes it.
  list.AddButtonRow();
  if (songs >= 2 && !state.onTheGoEditing) list.AddShuffleRow(context_.strings.Shuffle, 1);
  state.titles[static_cast<size_t>(ListId::PlaylistSongs)] =
      CountCaption(context_.strings, context_.strings.OnTheGo, songs, CountNoun::Song);
  Rebuilt(ListId::PlaylistSongs, false);
}

void LibraryScreens::FillFolders() {
  const Layout& layout = context_.layout();
  const Surface& hint = context_.state().folderHint;
  // Moves the folder list down by the hint's height plus a margin, leaving room for the hint above
  // the rows.
  PrepareList(ListId::Folders, ListStyle::Text, hint.HasPixels() ? hint.height() + layout.Scaled(kHintMargin) : 0);
  ListView& list = List(ListId::Folders);
  list.Clear();
  for (const RowEntry& row : context_.library.BrowserRows) list.AddRow(row.text, FolderName(row.text));
  context_.state().titles[static_cast<size_t>(ListId::Folders)] = context_.library.BrowserTitle;
  Rebuilt(ListId::Folders, false);
  // No special rows are added to this list, so BrowserRows index i is list row i; a row with a
  // nonzero tag gets the arrow.
  for (size_t i = 0; i < context_.library.BrowserRows.size(); ++i)
    if (context_.library.BrowserRows[i].tag) list.SetRowFlags(static_cast<int>(i), kRowArrow);
}

void LibraryScreens::FillList(ListId id) {
  ScreensState& state = context_.state();
  switch (id) {
    case ListId::Songs: return FillSongs();
    case ListId::Albums: return FillAlbums();
    case ListId::Artists: return FillArtists();
    case ListId::ArtistAlbums: return FillArtistAlbums();
    case ListId::Playlists: return FillPlaylists();
    case ListId::Folders: return FillFolders();
    case ListId::PlaylistSongs:
      // The PlaylistSongs view shows either the On-The-Go list or the playlist saved in
      // openPlaylist, by mode.
      return state.playlistsMode == PlaylistsMode::OnTheGo ? FillOnTheGo() : FillPlaylistSongs(state.openPlaylist);
    case ListId::AlbumSongs:
      // Filled when an album or artist is chosen; again from that choice.
      if (state.albumSongsOfArtist) return FillArtistSongs(std::u16string(state.albumSongsSource));
      if (!state.albumSongsSource.empty()) return FillAlbumSongs(std::u16string(state.albumSongsSource));
      return;
  }
}

// ---- What is shown ----

std::optional<ListId> LibraryScreens::ShownListId() const {
  // The list depends on the screen and on ScreensState's modes; screens without a list give none.
  return ShownListOf(context_.presentation.screens, context_.screen.screen);
}

ListView* LibraryScreens::ShownList() {
  const std::optional<ListId> id = ShownListId();
  return id ? &List(*id) : nullptr;
}

int LibraryScreens::SubState() const { return SubStateOf(context_.presentation.screens, context_.screen.screen); }

Tab LibraryScreens::SelectedTab() const {
  ScreenState screen = context_.screen.screen;
  // On Now Playing the previous screen's tab counts as selected.
  if (screen == ScreenState::NowPlaying) screen = context_.screen.previousScreen;
  // Relies on the screens up to Albums having the same values as the tabs, as ShowTab's cast does.
  return static_cast<uint8_t>(screen) <= static_cast<uint8_t>(ScreenState::Albums) ? static_cast<Tab>(screen)
                                                                                   : Tab::None;
}

Tab LibraryScreens::UnreactiveTab() const {
  const ScreensState& state = context_.presentation.screens;
  switch (context_.screen.screen) {
    // Gives the tab of the shown screen only while that screen is at its top level; at a deeper
    // level (a playlist's songs, an artist's albums) it gives None.
    case ScreenState::Playlists: return state.playlistsMode == PlaylistsMode::Lists ? Tab::Playlists : Tab::None;
    case ScreenState::Songs: return Tab::Songs;
    case ScreenState::Artists: return state.artistsMode == ArtistsMode::Artists ? Tab::Artists : Tab::None;
    case ScreenState::Albums: return state.albumsMode == AlbumsMode::Albums ? Tab::Albums : Tab::None;
    default: return Tab::None;
  }
}

// ---- Showing ----

void LibraryScreens::ShowList(ListId id) {
  // An album's or artist's songs are filled when chosen; every other list when shown empty.
  if (id != ListId::AlbumSongs && List(id).rowCount() == 0) FillList(id);
  UpdateHeaderButtons();
  // Asks the host to keep animating after every list shown.
  context_.host.KeepAnimating();
}

void LibraryScreens::Show(ScreenState screen) {
  context_.screen.screen = screen;
  const std::optional<ListId> id = ShownListId();
  if (id) ShowList(*id);
}

void LibraryScreens::ShowSliding(ScreenState screen, SlideFrom from) {
  const bool moves = screen != context_.screen.screen;
  // Begin runs before the screen changes and Finish after it; showing the screen already shown
  // skips both.
  if (moves) context_.transition->Begin();
  Show(screen);
  if (moves) context_.transition->Finish(from);
}

// The tabs stand in their order, Now Playing right of them; the folder browser lies below them.
SlideFrom LibraryScreens::SlideFromFor(ScreenState screen) const {
  const ScreenState shown = context_.screen.screen;
  if (shown == ScreenState::FolderBrowser || shown == ScreenState::About) return SlideFrom::Above;
  if (shown == ScreenState::NowPlaying || shown == ScreenState::AlbumFlow) return SlideFrom::Left;
  // Between tabs the order decides: from Songs to Albums, Albums has the higher value and slides
  // from the right.
  return static_cast<uint8_t>(screen) > static_cast<uint8_t>(shown) ? SlideFrom::Right : SlideFrom::Left;
}

void LibraryScreens::ShowTab(Tab tab) {
  ScreensState& state = context_.state();
  // The cast is used only by the four list tabs below; More and None return without it.
  const ScreenState screen = static_cast<ScreenState>(tab);
  switch (tab) {
    case Tab::Playlists:
      state.playlistsMode = PlaylistsMode::Lists;
      return ShowSliding(screen, SlideFromFor(screen));
    case Tab::Songs:
      return ShowSliding(screen, SlideFromFor(screen));
    case Tab::Artists:
      state.artistsMode = ArtistsMode::Artists;
      return ShowSliding(screen, SlideFromFor(screen));
    case Tab::Albums:
      state.albumsMode = AlbumsMode::Albums;
      return ShowSliding(screen, SlideFromFor(screen));
    case Tab::More:
      // More opens the folder browser's menu there and the library menu elsewhere.
      context_.host.OpenMenu(context_.screen.screen == ScreenState::FolderBrowser ? MenuKind::FolderBrowser
                                                                                  : MenuKind::Library);
      return;
    case Tab::None:
      return;
  }
}

// Now Playing is returned to only from another screen (About opened over it); a screen without a
// list otherwise falls back to Songs.
void LibraryScreens::ReturnTo(ScreenState screen) {
  const ScreenState shown = context_.screen.screen;
  // A screen with a list is shown directly.
  if (ShownListOf(context_.presentation.screens, screen)) return Show(screen);
  // Now Playing is set without a list; if it is already shown, the call falls back to Songs below.
  if (screen == ScreenState::NowPlaying && shown != ScreenState::NowPlaying) {
    context_.screen.screen = screen;
    context_.host.KeepAnimating();
    return;
  }
  Show(ScreenState::Songs);
}

void LibraryScreens::ShowFolderBrowser() {
  // Opening fills library.BrowserRows, which FillFolders then reads.
  OpenFolderBrowser(context_.library, context_.device.Files(), context_.libraryHost);
  FillFolders();
  Show(ScreenState::FolderBrowser);
}

bool LibraryScreens::UpShown() const {
  const ScreensState& state = context_.state();
  switch (context_.screen.screen) {
    case ScreenState::Playlists: return state.playlistsMode != PlaylistsMode::Lists;
    case ScreenState::Artists: return state.artistsMode != ArtistsMode::Artists;
    case ScreenState::Albums: return state.albumsMode != AlbumsMode::Albums;
    // In the browser, Up is shown only when BrowseFolder holds more than one entry.
    case ScreenState::FolderBrowser: return context_.library.BrowseFolder.size() > 1;
    default: return false;
  }
}

bool LibraryScreens::GoUp() {
  // Returns false when no list is shown or there is no level to go up; Back does the step.
  if (!ShownListId() || !UpShown()) return false;
  Back();
  return true;
}

void LibraryScreens::ClearOnTheGoList() {
  ClearOnTheGo(context_.library.OnTheGo);
  // Editing is turned off before refilling, so the list gets the Edit and Clear row and its
  // Shuffle row.
  context_.state().onTheGoEditing = false;
  FillOnTheGo();
  // The On-The-Go list is shown again only when it is the list on screen.
  if (ShownListId() == ListId::PlaylistSongs) ShowList(ListId::PlaylistSongs);
}

void LibraryScreens::UpdateHeaderButtons() {
  PresentationState& p = context_.presentation;
  ScreensState& state = context_.state();
  const std::optional<ListId> id = ShownListId();
  // Nothing happens before ComputeLayoutPositions has set built.
  if (!id || !state.built) return;
  const ScreenButtons& b = state.buttons;
  const bool up = UpShown();
  const Surface* right = nullptr;
  // The right button in order of priority: Done in add mode, + on the On-The-Go list, Now Playing
  // while a song is present, otherwise none.
  if (state.onTheGoAdding) right = &b.done;
  else if (context_.screen.screen == ScreenState::Playlists && state.playlistsMode == PlaylistsMode::OnTheGo) right = &b.add;
  else if (context_.playback.currentSongPresent) right = &b.nowPlaying;
  state.header.SetButtons(up ? &b.up : nullptr, right);
  if (!p.text) return;
  TextDrawing drawing{*p.text, p.display.pixelFormat()};
  Font font = p.fonts.headingFont;
  font.weight = kTitleWeight;
  // In add mode the title is the hint string instead of the list's own title.
  const std::u16string& title =
      state.onTheGoAdding ? context_.strings.PlayListHints : state.titles[static_cast<size_t>(*id)];
  // The title is drawn over the colour from HeaderBackground's middle row of the menu strip.
  state.header.SetHeaderTitle(drawing, title, font, kHeaderTitleColour, HeaderBackground(p.skin.menuStrip, drawing.format),
                              context_.device.Time().TickCount());
}

// ---- Acting on the user ----

std::vector<std::u16string> LibraryScreens::SongKeys(ListId id) {
  // Only normal rows, so Shuffle, All Songs and button rows never reach the queue.
  return List(id).NormalRowKeys();
}

void LibraryScreens::PlayFromList(ListId id, std::u16string_view key) {
  ScreensState& state = context_.state();
  // In add mode a tap adds the song, and Rebuilt greys it so it cannot be added twice.
  if (state.onTheGoAdding) {
    AddToOnTheGo(context_.library.OnTheGo, key);
    Rebuilt(id, false);
    return;
  }
  state.queueSource = id;
  // The Songs list plays by the single key; other lists hand the whole key list with the tapped
  // key.
  if (id == ListId::Songs) {
    context_.host.PlayLibrarySong(key);
  } else {
    context_.host.PlaySongList(SongKeys(id), key);
  }
}

void LibraryScreens::TapSpecial(ListId id, std::u16string_view key) {
  ScreensState& state = context_.state();
  ListView& list = List(id);
  std::u16string chosen;
  // TappedSpecial returns the number given to AddShuffleRow for the tapped row and may fill chosen
  // with the song to start from.
  const int shuffle = list.TappedSpecial(key, context_.device.Time().TickCount(), chosen);
  if (shuffle == 1) {
    // An empty chosen song starts nothing.
    if (chosen.empty()) return;
    context_.host.SetShuffleMode(1);
    state.queueSource = id;
    if (id == ListId::Songs) context_.host.PlayLibrarySong(chosen);
    else context_.host.PlaySongList(SongKeys(id), chosen);
  } else if (shuffle == 2) {
    // Shuffling albums plays over the whole library, so the queue source becomes Songs.
    state.queueSource = ListId::Songs;
    context_.host.ShuffleAlbumsOf(context_.library.LibrarySongs);
  } else if (key == kRowAllSongs) {
    state.artistsMode = ArtistsMode::Songs;
    // Not one album, so Back from these songs returns to the artist's albums.
    state.artistOnlyAlbum = false;
    FillArtistSongs(state.chosenArtist);
    ShowList(ListId::AlbumSongs);
  } else if (key == kRowOnTheGo) {
    state.playlistsMode = PlaylistsMode::OnTheGo;
    state.onTheGoEditing = false;
    FillOnTheGo();
    ShowList(ListId::PlaylistSongs);
  } else if (key == kRowAddAllSongs) {
    LibraryList songs;
    // Copies the normal rows so AddAllToOnTheGo gets each key with its text; Rebuilt then greys
    // them all.
    for (int i = 0; i < list.normalRowCount(); ++i) {
      const ListRow row = list.normalRow(i);
      songs.rows.push_back(LibraryRow{std::u16string(row.key), std::u16string(row.text)});
    }
    AddAllToOnTheGo(context_.library.OnTheGo, songs);
    Rebuilt(id, false);
  } else if (key.starts_with(kRowButton)) {
    // A key ending in "0" is a tap on the left half. While editing, a left tap ends editing and a
    // right tap does nothing; otherwise left starts editing and right opens the Clear menu if the
    // list has rows. The list is refilled and shown in each case.
    const bool left = key.ends_with(u"0");
    if (state.onTheGoEditing) {
      if (left) state.onTheGoEditing = false;
    } else if (left) {
      state.onTheGoEditing = true;
    } else if (!List(ListId::PlaylistSongs).empty()) {
      context_.host.OpenMenu(MenuKind::ClearOnTheGo);
    }
    FillOnTheGo();
    ShowList(ListId::PlaylistSongs);
  }
}

void LibraryScreens::TapFolder(std::u16string_view key, int x) {
  const std::vector<RowEntry>& rows = context_.library.BrowserRows;
  // Rows are matched by their full text, the key FillFolders gave; an unknown key is ignored.
  auto it = std::find_if(rows.begin(), rows.end(), [key](const RowEntry& row) { return row.text == key; });
  if (it == rows.end()) return;
  // Example: 480 wide at shift 1, x of 399 is left of the arrow and x of 400 is on it.
  const bool leftOfArrow = x < context_.presentation.display.logicalWidth() - context_.layout().Scaled(kArrowColumn);
  const bool set = TapBrowserRow(context_.library, context_.device.Files(), context_.libraryHost,
                                 static_cast<size_t>(it - rows.begin()), leftOfArrow);
  // When TapBrowserRow returns true the Songs screen is shown, sliding from above; otherwise the
  // folder list is filled again with the new rows.
  if (set) return ShowSliding(ScreenState::Songs, SlideFrom::Above);
  FillFolders();
  ShowList(ListId::Folders);
}

void LibraryScreens::OnListTap(std::u16string_view key, int x) {
  const std::optional<ListId> id = ShownListId();
  if (!id) return;
  ScreensState& state = context_.state();
  // Special and button keys go to TapSpecial whichever list they come from.
  if (IsSpecialRowKey(key) || key.starts_with(kRowButton)) {
    TapSpecial(*id, key);
    return;
  }
  switch (*id) {
    case ListId::Songs:
    case ListId::AlbumSongs:
      return PlayFromList(*id, key);
    case ListId::PlaylistSongs:
      // While the On-The-Go list is being edited, a tap removes the song instead of playing it.
      if (state.playlistsMode == PlaylistsMode::OnTheGo && state.onTheGoEditing) {
        RemoveFromOnTheGo(context_.library.OnTheGo, key);
        FillOnTheGo();
        ShowList(ListId::PlaylistSongs);
        return;
      }
      return PlayFromList(*id, key);
    case ListId::Albums:
      state.albumsMode = AlbumsMode::Songs;
      FillAlbumSongs(key);
      return ShowList(ListId::AlbumSongs);
    case ListId::ArtistAlbums:
      state.artistsMode = ArtistsMode::Songs;
      // Not one album, so Back returns to the artist's albums.
      state.artistOnlyAlbum = false;
      FillAlbumSongs(key);
      return ShowList(ListId::AlbumSongs);
    case ListId::Artists: {
      ListView& list = List(ListId::Artists);
      const int index = list.FindRow(key, true);
      // The artist's name is the row text; when the key is not found, the last component of the
      // key is used.
      state.chosenArtist = std::u16string(index >= 0 ? list.row(index).text : LastComponentOf(key));
      ArtistAlbums albums = ArtistListAlbum(context_.library, context_.strings, state.chosenArtist);
      // An artist with one album skips the album list; artistOnlyAlbum makes Back go straight to
      // the artists.
      if (albums.onlyAlbum) {
        state.artistsMode = ArtistsMode::Songs;
        state.artistOnlyAlbum = true;
        FillAlbumSongs(*albums.onlyAlbum);
        return ShowList(ListId::AlbumSongs);
      }
      state.artistsMode = ArtistsMode::Albums;
      FillArtistAlbums();
      return ShowList(ListId::ArtistAlbums);
    }
    case ListId::Playlists:
      state.playlistsMode = PlaylistsMode::PlaylistSongs;
      // Saved so FillList can fill this playlist again.
      state.openPlaylist = std::u16string(key);
      FillPlaylistSongs(key);
      return ShowList(ListId::PlaylistSongs);
    case ListId::Folders:
      return TapFolder(key, x);
  }
}

void LibraryScreens::Back() {
  ScreensState& state = context_.state();
  switch (context_.screen.screen) {
    case ScreenState::Playlists:
      state.playlistsMode = PlaylistsMode::Lists;
      state.onTheGoEditing = false;
      break;
    case ScreenState::Artists:
      // Back from songs reached through the album list returns to it; from songs of an only album,
      // or from the albums, it returns to the artists.
      state.artistsMode = state.artistsMode == ArtistsMode::Songs && !state.artistOnlyAlbum ? ArtistsMode::Albums
                                                                                             : ArtistsMode::Artists;
      break;
    case ScreenState::Albums:
      state.albumsMode = AlbumsMode::Albums;
      break;
    case ScreenState::FolderBrowser:
      // BrowseUp changes the folder rows, so the list is filled again before it is shown.
      BrowseUp(context_.library, context_.device.Files(), context_.libraryHost);
      FillFolders();
      break;
    default:
      break;
  }
  // Shows the same screen with its new mode; ShowList fills the now shown list if it is empty.
  Show(context_.screen.screen);
}

void LibraryScreens::OnHeaderButton(HeaderButton button) {
  ScreensState& state = context_.state();
  if (button == HeaderButton::Left) return Back();
  if (button != HeaderButton::Right) return;
  if (state.onTheGoAdding) {
    // Done adding: back to the On-The-Go list with what was added.
    state.onTheGoAdding = false;
    // Every list is emptied so each fills again without add-mode rows when shown; Songs is cleared
    // and refilled too, to leave the Icons style.
    EmptyListViews();
    List(ListId::Songs).Clear();
    FillSongs();
    // Set after EmptyListViews, which can change playlistsMode.
    state.playlistsMode = PlaylistsMode::OnTheGo;
    FillOnTheGo();
    return Show(ScreenState::Playlists);
  }
  if (context_.screen.screen == ScreenState::Playlists && state.playlistsMode == PlaylistsMode::OnTheGo) {
    // Add mode: the library lists add the songs tapped, starting with Songs.
    state.onTheGoAdding = true;
    state.onTheGoEditing = false;
    EmptyListViews();
    FillSongs();
    return Show(ScreenState::Songs);
  }
  // Otherwise the right button opens Now Playing while a song is present.
  if (context_.playback.currentSongPresent) context_.host.OpenNowPlaying();
}

// ---- Asked by the library and the queue ----

void LibraryScreens::SyncLists(std::u16string_view path) {
  DebugLine(u"SyncLists");
  ScreensState& state = context_.state();
  const bool fromPlaylists = state.queueSource == ListId::PlaylistSongs;
  for (ListId id : {ListId::Songs, ListId::AlbumSongs, ListId::PlaylistSongs}) {
    // The playlist view is marked only when the queue came from it.
    if (id == ListId::PlaylistSongs && !fromPlaylists) continue;
    ListView& list = List(id);
    // An empty path clears the current row; FindRow's second argument is true for every list that
    // is not the queue's source.
    list.SetCurrentRow(path.empty() ? -1 : list.FindRow(path, state.queueSource != id));
  }
}

void LibraryScreens::ShowSongsList() {
  // Sets the screen directly, so no list is filled and the header is not updated here.
  context_.state().onTheGoAdding = false;
  context_.screen.screen = ScreenState::Songs;
}

void LibraryScreens::FillSongsList() { FillSongs(); }

void LibraryScreens::EmptyListViews() {
  // Songs and Folders are not cleared.
  for (ListId id : {ListId::Albums, ListId::AlbumSongs, ListId::Artists, ListId::ArtistAlbums, ListId::Playlists,
                    ListId::PlaylistSongs})
    List(id).Clear();
  ScreensState& state = context_.state();
  state.artistsMode = ArtistsMode::Artists;
  state.albumsMode = AlbumsMode::Albums;
  // An open playlist's songs fall back to the playlist list; the On-The-Go mode is kept.
  if (state.playlistsMode == PlaylistsMode::PlaylistSongs) state.playlistsMode = PlaylistsMode::Lists;
  state.handedToWorker.reset();
}

void LibraryScreens::RefillShownList() {
  const std::optional<ListId> id = ShownListId();
  // Fills the shown list again from its current source; screens without a list are left alone.
  if (id) FillList(*id);
}

}  // namespace mivo
