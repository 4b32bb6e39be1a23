/*
 * Runs the Now Playing screen. It draws the cover or, turned over, the album's song list under
 * three fading layers: the song bar with the control row, the information overlay and the tab bar.
 * Touches go through HitNowPlaying into actions. It also drives the card turn between the cover
 * and the song list, and to a new album's cover. Drawing, touch and the turn all share the
 * NowPlayingState from state(), whose positions LayOut computes on demand. A touch runs Press,
 * then Drag, then Release, and the player and queue refresh the texts through SetCounter,
 * ShowSongTexts, ShowTime and the calls after them.
 */
#include "ui/NowPlayingScreen.h"

#include <algorithm>
#include <cstdlib>

#include "library/AlbumCache.h"
#include "library/PathHelpers.h"
#include "library/TagReader.h"
#include "pixels/Blit.h"
#include "pixels/Fills.h"
#include "pixels/Scale.h"
#include "pixels/SurfaceCopy.h"
#include "ui/StatusBar.h"

namespace mivo {

namespace {

// Each background is blended at no more than its cap, however far its layer has faded in: the song
// bar's strip, the control strip, the overlay band and the seek bar.
constexpr int kSongBarBackgroundCap = 20;
constexpr int kControlStripCap = 15;
constexpr int kOverlayBandCap = 14;
constexpr int kOverlayBarCap = 20;
// The volume setting is a percentage and is clamped to this before it sizes the fill.
constexpr int kPercent = 100;
// The cover turned over to the album's songs and back, and a new album's cover turning in.
constexpr std::u16string_view kBackFlipLogName = u"OGLAFFlipScreen";
constexpr std::u16string_view kCoverFlipLogName = u"OGLFlipScreen";

}  // namespace

NowPlayingScreen::NowPlayingScreen(ScreensContext& context, LibraryScreens& library)
    : context_(context), library_(library) {}

TextDrawing NowPlayingScreen::Drawing() { return TextDrawing{*context_.presentation.text, display().pixelFormat()}; }

// Both conditions must hold. Callers test this before indexing queue.entries at currentIndex, and
// a song that is not loaded shows the default cover.
bool NowPlayingScreen::Loaded() const {
  return context_.playback.currentSongPresent && context_.playback.queue.HasCurrent();
}

NowPlayingLayers NowPlayingScreen::Layers() const {
  const NowPlayingState& s = state();
  // While the back shows, the small cover stands where the handle was, so backShown feeds the
  // smallCover layer and HitSongBar then reports no Handle.
  return {s.songBar.shown, s.overlay.shown, s.backShown};
}

// ---- Layout and the cover ----

void NowPlayingScreen::LayOut() {
  NowPlayingState& s = state();
  const Display& d = display();
  // Recomputes only when the logical size changed; turning the display swaps width and height and
  // so lays out again.
  if (s.laidOut && s.positions.width == d.logicalWidth() && s.positions.height == d.logicalHeight()) return;
  const PresentationState& p = context_.presentation;
  // A rendered line is one pixel taller than its font.
  const NowPlayingSizes sizes = NowPlayingSizesOf(p.skin, p.fonts.smallFont.height + 1);
  s.positions = ComputeNowPlayingPositions(p.layout, d.logicalWidth(), d.logicalHeight(), sizes,
                                           context_.settings.AlbumLayout, context_.settings.NoSoftKey != 0);
  s.laidOut = true;
  // The control strip is the top bar's picture scaled to one column as high as the strip;
  // StretchColumn widens it when drawn. A failed scale leaves it empty and DrawControlRow skips
  // it.
  if (!Scale(d.pixelFormat(), s.controlStrip, p.skin.topBar, 1, s.positions.stripHeight, true, false))
    s.controlStrip.MarkEmpty();
  s.texts.SetRoom(s.positions.textRoom);
  // A list that is already loaded gets its geometry again for the new screen height.
  if (s.songList.count() > 0)
    s.songList.SetListGeometry(s.songList.count(), s.positions.height, p.layout.listRowHeight, p.layout.unit);
}

// The cover drawn is a copy of the one loaded, made when the song changes; so a cover that changes
// under a turn can still be drawn as it was.
void NowPlayingScreen::RefreshPicture() {
  NowPlayingState& s = state();
  const PresentationState& p = context_.presentation;
  const bool own = Loaded() && p.nowPlaying.picture.HasPixels();
  // The default cover is keyed by an empty song, so it is copied once and not again until a loaded
  // song's picture appears.
  const std::u16string song = own ? p.nowPlaying.song : std::u16string();
  if (s.pictureMade && s.shownSong == song) return;
  s.pictureMade = true;
  s.shownSong = song;
  const Surface& source = own ? p.nowPlaying.picture : p.skin.defaultCover;
  if (!Copy(s.shownPicture, source, 0, 0, 0, 0, 0)) s.shownPicture.MarkEmpty();
  if (!ReflectionStrip(s.reflection, s.shownPicture, 0)) s.reflection.MarkEmpty();
  // An empty picturePath means the loaded picture is the default cover, so the small cover is
  // scaled only from a real picture; otherwise the skin's small default is copied. Any failure
  // leaves the surface empty, which drawing skips.
  s.ownSmallCover = own && !p.nowPlaying.cover.picturePath.empty() &&
                    Scale(display().pixelFormat(), s.smallCover, s.shownPicture, p.layout.smallCover,
                          p.layout.smallCover, true, true);
  if (!s.ownSmallCover && !Copy(s.smallCover, p.skin.smallDefaultCover, 0, 0, 0, 0, 0)) s.smallCover.MarkEmpty();
}

void NowPlayingScreen::AdvanceLayers() {
  NowPlayingState& s = state();
  s.overlay.shown = context_.screen.infoOverlayShown;
  // The tab bar always shows exactly when the song bar does not. Each fade advances one step per
  // Draw, so fades move with the frames.
  s.tabBar.shown = !s.songBar.shown;
  s.songBar.Advance();
  s.overlay.Advance();
  s.tabBar.Advance();
}

// ---- Drawing ----

void NowPlayingScreen::Draw(int slide) {
  Display& d = display();
  // Without pixels or a text renderer nothing is drawn at all, and the glows do not tick either.
  if (d.pixelCount() == 0 || !context_.presentation.text) return;
  NowPlayingState& s = state();
  LayOut();
  RefreshPicture();
  AdvanceLayers();
  s.texts.TickMarquees(context_.device.Time().TickCount(), context_.layout().unit);
  // The list settles only when no finger is down and no glide runs, so settling never fights a
  // drag or a flick.
  if (!context_.screen.pressed && !context_.state().inertia.Active()) s.songList.Settle();
  d.Clear(0);
  PresentationState& p = context_.presentation;
  // A slide of minus the full width or more puts the whole screen off to the left: the screen is
  // then only cleared and its glows ticked. Later layers are drawn over earlier ones.
  if (slide > -s.positions.width) {
    DrawBackground(slide);
    DrawStatusBar(d, p.skin, p.layout, p.statusBar, p.statusBarFade.level);
    DrawSongBar(slide);
    DrawOverlay(slide);
    DrawTabBar();
  }
  TickGlows();
}

void NowPlayingScreen::DrawBackground(int dx) {
  NowPlayingState& s = state();
  const NowPlayingPositions& pos = s.positions;
  Display& d = display();
  if (s.backShown) {
    // The list starts below the overlay when the overlay shows, else right under the song bar. It
    // ends at the strip when the control row shows, else at the bottom bar.
    const int top = s.overlay.shown ? pos.overlayBottom : pos.overlayTop;
    const int bottom = s.songBar.shown && pos.controlRow ? pos.stripTop : context_.state().bottomBar.top();
    s.songList.SetViewport(top, bottom, pos.width);
    const PresentationState& p = context_.presentation;
    SongListLook look{p.fonts.listFont, &p.skin.playingMarker, d.MakeColour(60, 60, 60), p.skin.blue.colour,
                      p.skin.blue.colour, p.layout.unit};
    const PlayQueueState& queue = context_.playback.queue;
    // The playing marker goes on the queue's group index only when the current song's folder is
    // the one whose list is loaded; -1 marks no row.
    const bool sameAlbum = Loaded() && FolderOf(queue.entries[static_cast<size_t>(queue.currentIndex)].path) ==
                                           std::u16string_view(s.songListFolder);
    TextDrawing drawing = Drawing();
    s.songList.Draw(d, drawing, look, sameAlbum ? queue.group.index : -1, dx,
                    context_.screen.pressed || s.songList.OutOfRange());
    return;
  }
  const Surface& picture = s.shownPicture;
  if (!picture.HasPixels()) return;
  // The cover is centred horizontally and shifted by the slide, and its reflection is drawn
  // directly below it.
  const int x = dx + (pos.width - picture.width()) / 2;
  const int y = PictureTopFor(pos, picture.height());
  Blit(d, picture, x, y, 0, 0, 0, 0, SRCCOPY, kOpaque);
  if (s.reflection.HasPixels()) Blit(d, s.reflection, x, y + picture.height(), 0, 0, 0, 0, BLIT_BLEND, kOpaque);
}

void NowPlayingScreen::DrawSongBar(int dx) {
  NowPlayingState& s = state();
  const LayerFade& fade = s.songBar;
  // A bar that is fully faded and hidden is skipped, but one that is shown still draws at level 0
  // while it starts fading in.
  if (fade.level == 0 && !fade.shown) return;
  const NowPlayingPositions& pos = s.positions;
  const Skin& skin = context_.presentation.skin;
  Display& d = display();
  const int level = fade.level;
  const int top = pos.topBar, height = pos.songBarHeight;
  // With the song list behind, the bar is first filled black so that list rows do not show through
  // the blended strip.
  if (s.backShown) FillColourRect(d, skin.black.colour, dx, top, dx + pos.width, top + height, kOpaque);
  if (skin.songBarStrip.HasPixels())
    StretchColumn(d, skin.songBarStrip, dx, top, pos.width, height, BLIT_BLEND, std::min(level, kSongBarBackgroundCap));
  if (Loaded()) s.texts.DrawLines(d, dx + pos.textX, top, height, level);
  const int half = pos.barButtonWidth, buttonHeight = skin.barButtons.height();
  // The left button is the picture's left half from source x 0; the right button below takes the
  // half from source x half.
  Blit(d, skin.barButtons, dx, pos.barButtonY, half, 0, 0, 0, BLIT_BLEND, level);
  s.glows.back.Draw(d, skin.pressed, dx, pos.barButtonY, half, buttonHeight, level);
  if (s.backShown) {
    Blit(d, s.smallCover, dx + pos.width - s.smallCover.width(), top + (height - s.smallCover.height()) / 2, 0, 0, 0,
         0, SRCCOPY, kOpaque);
  } else {
    Blit(d, skin.barButtons, dx + pos.rightButtonX, pos.barButtonY, half, 0, half, 0, BLIT_BLEND, level);
    s.glows.handle.Draw(d, skin.pressed, dx + pos.rightButtonX, pos.barButtonY, half, buttonHeight, level);
  }
  // The control row is drawn from here, so it fades with the song bar's level.
  if (pos.controlRow) DrawControlRow(dx, level);
}

void NowPlayingScreen::DrawControlRow(int dx, int level) {
  NowPlayingState& s = state();
  const NowPlayingPositions& pos = s.positions;
  const Skin& skin = context_.presentation.skin;
  Display& d = display();
  if (s.controlStrip.HasPixels())
    StretchColumn(d, s.controlStrip, dx, pos.stripTop, pos.width, pos.stripHeight, BLIT_BLEND,
                  std::min(level, kControlStripCap));
  auto button = [&](const Surface& picture, int x, const PressGlow& glow) {
    Blit(d, picture, dx + x, pos.buttonY, 0, 0, 0, 0, BLIT_BLEND, level);
    glow.Draw(d, skin.pressed, dx + x, pos.buttonY, pos.buttonWidth, pos.buttonHeight, level);
  };
  button(skin.backward, pos.previousX, s.glows.previous);
  button(skin.forward, pos.nextX, s.glows.next);
  // Play shows while paused, Pause while playing.
  button(context_.playback.paused ? skin.play : skin.pause, pos.playX, s.glows.playPause);
  Blit(d, skin.volumeBarOff, dx + pos.volumeX, pos.volumeY, 0, 0, 0, 0, BLIT_BLEND, level);
  const int volume = static_cast<int>(std::min<uint32_t>(context_.settings.MusicVolume, kPercent));
  // With a 120-pixel bar at volume 50 the fill is 60. The knob is centred on the fill's end, so at
  // volume 0 half of it hangs left of the bar.
  const int filled = pos.volumeWidth * volume / kPercent;
  if (filled > 0) Blit(d, skin.volumeBarOn, dx + pos.volumeX, pos.volumeY, filled, 0, 0, 0, BLIT_BLEND, level);
  Blit(d, skin.volumeKnob, dx + pos.volumeX + filled - skin.volumeKnob.width() / 2, pos.volumeKnobY, 0, 0, 0, 0,
       BLIT_BLEND, level);
}

void NowPlayingScreen::DrawOverlay(int dx) {
  NowPlayingState& s = state();
  const int level = s.overlay.level;
  if (level == 0) return;
  const NowPlayingPositions& pos = s.positions;
  const Skin& skin = context_.presentation.skin;
  Display& d = display();
  FillColourRect(d, skin.black.colour, dx, pos.overlayTop, dx + pos.width, pos.overlayBottom,
                 std::min(level, kOverlayBandCap));
  // Settings beyond the last frame show the last frame. A frame is picked by its source x, the
  // index times the frame width.
  const int repeat = std::min<int>(context_.settings.RepeatAlbum, kRepeatFrames - 1);
  const int shuffle = std::min<int>(context_.settings.PlayShuffle, kShuffleFrames - 1);
  const NowPlayingSizes& sizes = pos.sizes;
  Blit(d, skin.repeat, dx + pos.repeatX, pos.repeatY, sizes.repeatWidth, 0, repeat * sizes.repeatWidth, 0, BLIT_BLEND,
       level);
  s.glows.repeat.Draw(d, skin.pressed, dx + pos.repeatX, pos.repeatY, sizes.repeatWidth, sizes.repeatHeight, level);
  Blit(d, skin.shuffle, dx + pos.shuffleX, pos.shuffleY, sizes.shuffleWidth, 0, shuffle * sizes.shuffleWidth, 0,
       BLIT_BLEND, level);
  s.glows.shuffle.Draw(d, skin.pressed, dx + pos.shuffleX, pos.shuffleY, sizes.shuffleWidth, sizes.shuffleHeight,
                       level);
  const int barAlpha = std::min(level, kOverlayBarCap);
  Blit(d, skin.seekBarOff, dx + pos.seekX, pos.seekY, 0, 0, 0, 0, BLIT_BLEND, barAlpha);
  const uint32_t duration = context_.playback.durationSeconds;
  // Computed in 64 bits so that width times seconds cannot wrap. The fill is clamped to the bar
  // when the shown time passes the duration, and it is zero for an unknown duration. For example,
  // 90 s of 180 on a 200-pixel bar fills 100.
  const int filled =
      duration == 0 ? 0
                    : static_cast<int>(std::min<uint64_t>(uint64_t{static_cast<uint32_t>(pos.seekWidth)} *
                                                              s.shownSeconds / duration,
                                                          static_cast<uint64_t>(pos.seekWidth)));
  if (filled > 0) Blit(d, skin.seekBarOn, dx + pos.seekX, pos.seekY, filled, 0, 0, 0, BLIT_BLEND, barAlpha);
  const std::optional<SeekDrag>& drag = context_.state().seekDrag;
  // Restarted on each frame while a seek drag exists, so the knob's glow stays lit until the drag
  // ends.
  if (drag) s.glows.seekKnob.Start();
  // Until the finger moves along the bar the knob stays where the song is.
  const int knobX = drag && drag->moved() ? drag->knobX() : pos.seekX + filled - sizes.seekKnobWidth / 2;
  Blit(d, skin.seekKnob, dx + knobX, pos.seekKnobY, 0, 0, 0, 0, BLIT_BLEND, level);
  s.glows.seekKnob.Draw(d, skin.pressed, dx + knobX, pos.seekKnobY, sizes.seekKnobWidth, sizes.seekKnobHeight, level);
  const NowPlayingTexts& texts = s.texts;
  const Surface& counter = texts.counter();
  Blit(d, counter, dx + (pos.width - counter.width()) / 2, pos.counterBottom - counter.height(), 0, 0, 0, 0, BLIT_KEY,
       level);
  // The elapsed time ends at elapsedRight and the remaining time starts at remainingX, both
  // centred on the seek bar's line.
  Blit(d, texts.elapsed(), dx + pos.elapsedRight - texts.elapsed().width(),
       pos.seekCentreY - texts.elapsed().height() / 2, 0, 0, 0, 0, BLIT_KEY, level);
  Blit(d, texts.remaining(), dx + pos.remainingX, pos.seekCentreY - texts.remaining().height() / 2, 0, 0, 0, 0,
       BLIT_KEY, level);
}

void NowPlayingScreen::DrawTabBar() {
  const int level = state().tabBar.level;
  if (level == 0) return;
  ScreensState& screens = context_.state();
  const Skin& skin = context_.presentation.skin;
  screens.bottomBar.Draw(display(), skin.menuStrip, screens.tabCaptions, library_.SelectedTab(), skin.blue.colour,
                         level);
}

void NowPlayingScreen::TickGlows() {
  NowPlayingGlows& g = state().glows;
  // Each glow ticks once per Draw.
  for (PressGlow* glow : {&g.back, &g.handle, &g.previous, &g.playPause, &g.next, &g.repeat, &g.shuffle, &g.seekKnob})
    glow->Tick();
}

// Keeps the redraw running while anything moves on its own: the fades, the marquees of a visible
// bar, any glow, a list springing back, or a seek drag.
bool NowPlayingScreen::Animating() const {
  const NowPlayingState& s = state();
  if (s.songBar.Moving() || s.overlay.Moving() || s.tabBar.Moving()) return true;
  if (s.songBar.Visible() && Loaded() && s.texts.Scrolling()) return true;
  const NowPlayingGlows& g = s.glows;
  for (const PressGlow* glow :
       {&g.back, &g.handle, &g.previous, &g.playPause, &g.next, &g.repeat, &g.shuffle, &g.seekKnob})
    if (glow->Active()) return true;
  return (s.backShown && s.songList.OutOfRange()) || context_.presentation.screens.seekDrag.has_value();
}

// ---- Touch ----

PressGlow* NowPlayingScreen::GlowOf(NowPlayingControl control) {
  NowPlayingGlows& g = state().glows;
  switch (control) {
    case NowPlayingControl::Back: return &g.back;
    case NowPlayingControl::Handle: return &g.handle;
    case NowPlayingControl::Repeat: return &g.repeat;
    case NowPlayingControl::Shuffle: return &g.shuffle;
    case NowPlayingControl::Previous: return &g.previous;
    case NowPlayingControl::PlayPause: return &g.playPause;
    case NowPlayingControl::Next: return &g.next;
    // Seek, volume and the central area have no glow.
    default: return nullptr;
  }
}

NowPlayingPress NowPlayingScreen::Press(int x, int y, uint32_t now) {
  NowPlayingState& s = state();
  // Lays out first so that a touch before the first draw still tests current positions.
  LayOut();
  const NowPlayingPositions& pos = s.positions;
  const NowPlayingControl control = HitNowPlaying(pos, Layers(), x, y);
  s.pressed = control;
  s.pressX = x;
  s.pressY = y;
  // The press point and tick are kept for the tap test in Release and the slop test in Drag.
  s.pressTick = now;
  NowPlayingPress press;
  press.taken = true;
  const uint32_t duration = context_.playback.durationSeconds;
  // A song of unknown length cannot be seeked. Such a press starts no drag, and with no glow it
  // does nothing.
  if (control == NowPlayingControl::Seek && duration != 0) {
    const NowPlayingSizes& sizes = pos.sizes;
    press.seek.emplace(BarGeometry{pos.seekX, pos.seekY, pos.seekWidth}, pos.seekKnobY, sizes.seekKnobWidth,
                       sizes.seekKnobHeight, duration);
  } else if (control == NowPlayingControl::Volume) {
    press.volume = BarGeometry{pos.volumeX, pos.volumeY, pos.volumeWidth};
  } else if (control == NowPlayingControl::Central && s.backShown) {
    // On the back, a central press marks the row under the finger.
    s.songList.SetPressedRow(s.songList.RowAt(x, y));
  } else if (PressGlow* glow = GlowOf(control)) {
    glow->Start();
  }
  return press;
}

void NowPlayingScreen::Drag(int x, int y, int, int deltaY) {
  NowPlayingState& s = state();
  // Only a central press on the back drags, scrolling the song list. Leaving the slop square
  // around the press point unmarks the row, so a scroll is not taken for a tap.
  if (s.pressed != NowPlayingControl::Central || !s.backShown) return;
  s.songList.ScrollBy(deltaY);
  const int slop = kTapSlopUnits * context_.layout().unit;
  if (std::abs(x - s.pressX) > slop || std::abs(y - s.pressY) > slop) s.songList.SetPressedRow(-1);
}

void NowPlayingScreen::Release(int x, int y, uint32_t now) {
  NowPlayingState& s = state();
  const NowPlayingControl pressed = s.pressed;
  s.pressed = NowPlayingControl::None;
  // The press and the row mark are cleared before acting, so an action that changes the screen
  // starts clean.
  s.songList.SetPressedRow(-1);
  if (pressed == NowPlayingControl::Central) {
    const int slop = kTapSlopUnits * context_.layout().unit;
    // A tap stays within the slop on both axes and lasts at least kTapMinMs. Unsigned subtraction
    // keeps the duration right across a wrap of the tick count.
    const bool tap = std::abs(x - s.pressX) <= slop && std::abs(y - s.pressY) <= slop && now - s.pressTick >= kTapMinMs;
    if (tap) TapCentral(x, y);
  } else if (pressed != NowPlayingControl::None && HitNowPlaying(s.positions, Layers(), x, y) == pressed) {
    Act(pressed);
  }
  context_.host.KeepAnimating();
}

bool NowPlayingScreen::Flick(int step) {
  NowPlayingState& s = state();
  // A flick scrolls only the song list on the back; otherwise it is refused.
  return s.backShown && s.songList.ScrollBy(step);
}

void NowPlayingScreen::Act(NowPlayingControl control) {
  ScreensHost& host = context_.host;
  switch (control) {
    case NowPlayingControl::Back: PM2Back(); return;
    // Only the flag changes; AdvanceLayers reads it on the next Draw and the overlay fades from
    // there.
    case NowPlayingControl::Handle: context_.screen.infoOverlayShown = !context_.screen.infoOverlayShown; return;
    case NowPlayingControl::Repeat: host.CycleRepeatMode(); return;
    case NowPlayingControl::Shuffle: host.CycleShuffleMode(); return;
    case NowPlayingControl::Previous: host.PlayPreviousSong(); return;
    case NowPlayingControl::PlayPause: host.PlayOrPause(); return;
    case NowPlayingControl::Next: host.PlayNextSong(); return;
    default: return;
  }
}

void NowPlayingScreen::TapCentral(int x, int y) {
  NowPlayingState& s = state();
  if (s.backShown) {
    const int row = s.songList.RowAt(x, y);
    // On the back, a tap on a row plays that song of the album, and a tap outside the rows turns
    // back to the cover.
    if (row >= 0) {
      context_.host.PlayAlbumSong(row);
    } else {
      Flip(false);
    }
    return;
  }
  const NowPlayingPositions& pos = s.positions;
  const int top = PictureTopFor(pos, s.shownPicture.height());
  const bool onCover = y >= top && y < top + s.shownPicture.height();
  if (Loaded() && onCover) {
    // The cover's outer strips step albums: with width 240 and 40-pixel strips, x below 40 plays
    // the previous album and x from 200 the next. The middle turns to the song list. Taps on the
    // cover do this only while a song is loaded.
    if (x < pos.coverStripWidth) {
      context_.host.PlayNeighbourAlbum(-1);
    } else if (x >= pos.width - pos.coverStripWidth) {
      context_.host.PlayNeighbourAlbum(1);
    } else {
      Flip(true);
    }
    return;
  }
  // Anywhere else, a tap swaps the song bar and the tab bar.
  s.songBar.shown = !s.songBar.shown;
  s.tabBar.shown = !s.songBar.shown;
}

void NowPlayingScreen::PM2Back() { library_.ReturnTo(context_.screen.previousScreen); }

// ---- The card turn ----

void NowPlayingScreen::LoadSongList() {
  NowPlayingState& s = state();
  const PlayQueueState& queue = context_.playback.queue;
  TagReader* tags = context_.playback.tagReader.get();
  std::vector<RowEntry> rows;
  // Cleared first, so a queue without a current song or a missing tag reader leaves an empty list
  // with no folder, and no row gets the playing marker.
  s.songListFolder.clear();
  if (queue.HasCurrent() && tags) {
    Album album;
    album.folderPath = FolderOf(queue.entries[static_cast<size_t>(queue.currentIndex)].path);
    for (AlbumSongRow& song : LoadAlbumSongs(album, AlbumSongsUse::NowPlayingList, context_.device.Files(), *tags))
      rows.push_back(std::move(song.row));
    s.songListFolder = album.folderPath;
  }
  const Layout& layout = context_.layout();
  s.songList.SetRows(std::move(rows));
  s.songList.SetListGeometry(s.songList.count(), s.positions.height, layout.listRowHeight, layout.unit);
}

void NowPlayingScreen::Flip(bool toBack) {
  NowPlayingState& s = state();
  // The list is loaded before the turn so that the back's face can be drawn from it.
  if (toBack) LoadSongList();
  turnToBack_ = toBack;
  // TurnOver reads these: turnCover_ false makes it switch sides, to the one turnToBack_ names.
  // Direction 1 turns to the back and -1 to the front.
  turnCover_ = false;
  s.flip.Begin(*this);
  s.flip.Turn(display(), context_.device.Time(), *this, context_.host.CardTurnRenderer(), toBack ? 1 : -1,
              context_.layout().unit, kBackFlipLogName);
  context_.host.KeepAnimating();
}

void NowPlayingScreen::TurnInCover(int direction) {
  NowPlayingState& s = state();
  const PresentationState& p = context_.presentation;
  const bool shown = context_.screen.screen == ScreenState::NowPlaying && !p.display.suspended() &&
                     p.display.pixelCount() != 0 && p.text && s.laidOut;
  // A cover turn needs the screen visible and drawable and the front showing, with a cover already
  // made for a loaded song.
  if (!shown || s.backShown || !s.pictureMade || !Loaded()) return;
  // A song from the same folder keeps its cover without a turn; only a new album turns in.
  if (FolderOf(s.shownSong) == FolderOf(p.nowPlaying.song)) return;
  // Set only while this turn runs, so that TurnOver refreshes the picture instead of switching
  // sides.
  turnCover_ = true;
  s.flip.Begin(*this);
  s.flip.Turn(display(), context_.device.Time(), *this, context_.host.CardTurnRenderer(), direction < 0 ? -1 : 1,
              context_.layout().unit, kCoverFlipLogName);
  turnCover_ = false;
  context_.host.KeepAnimating();
}

void NowPlayingScreen::ComposeFace(Surface& face) {
  LayOut();
  display().Clear(0);
  DrawBackground(0);
  // The face is only the background (the cover or the list) at no slide, captured from the logical
  // screen; a failed capture leaves it empty.
  if (!CaptureLogicalScreen(display(), face)) face.MarkEmpty();
}

void NowPlayingScreen::TurnOver() {
  if (turnCover_) {
    // A cover turn copies the new song's picture at this point; any other turn switches sides.
    RefreshPicture();
  } else {
    state().backShown = turnToBack_;
  }
}

void NowPlayingScreen::DrawBars() {
  PresentationState& p = context_.presentation;
  // Both bars are drawn unshifted; the song bar brings its control row.
  DrawStatusBar(display(), p.skin, p.layout, p.statusBar, p.statusBarFade.level);
  DrawSongBar(0);
}

// ---- What the queue and the player ask ----

void NowPlayingScreen::SetCounter() {
  if (!context_.presentation.text) return;
  const PlayQueueState& queue = context_.playback.queue;
  // Position 0 stands for no loaded song, and positions and group index are shown counting from 1.
  const int position = Loaded() ? queue.currentIndex + 1 : 0;
  TextDrawing drawing = Drawing();
  state().texts.SetCounterText(drawing, context_.presentation.fonts.smallFont, position, queue.Count(),
                               queue.group.index + 1, context_.settings.DebugOn != 0);
}

void NowPlayingScreen::ShowSongTexts(const TagInfo* tags) {
  if (!context_.presentation.text) return;
  const PlayQueueState& queue = context_.playback.queue;
  const TagInfo none;
  // Missing tags read as empty. An empty title falls back to SongListTitle of the current entry's
  // path, and all three lines start their marquees on the same tick.
  const TagInfo& t = tags ? *tags : none;
  std::u16string title = t.title;
  if (title.empty() && queue.HasCurrent())
    title = SongListTitle(t, queue.entries[static_cast<size_t>(queue.currentIndex)].path);
  TextDrawing drawing = Drawing();
  NowPlayingTexts& texts = state().texts;
  const ProgramFonts& fonts = context_.presentation.fonts;
  const uint32_t now = context_.device.Time().TickCount();
  texts.SetLine(drawing, SongLine::Title, title, fonts, now);
  texts.SetLine(drawing, SongLine::Artist, t.artist, fonts, now);
  texts.SetLine(drawing, SongLine::Album, t.album, fonts, now);
  SetCounter();
}

void NowPlayingScreen::ShowItemInfo(std::u16string_view name, std::u16string_view text) {
  if (!context_.presentation.text) return;
  SongLine line = SongLine::Title;
  if (name == u"Artist") {
    line = SongLine::Artist;
  } else if (name == u"Album") {
    line = SongLine::Album;
  } else if (name != u"Title") {
    return;
  }
  TextDrawing drawing = Drawing();
  state().texts.SetLine(drawing, line, text, context_.presentation.fonts, context_.device.Time().TickCount());
}

void NowPlayingScreen::LayOutTexts() {
  NowPlayingState& s = state();
  // Room is set only after a layout, since before one the positions are all zero.
  if (s.laidOut) s.texts.SetRoom(s.positions.textRoom);
  SetCounter();
}

void NowPlayingScreen::ShowTime(uint32_t seconds) {
  NowPlayingState& s = state();
  // Stored before any test, so the seek bar's fill follows the time even when no text can be
  // drawn.
  s.shownSeconds = seconds;
  if (!context_.presentation.text) return;
  if (!Loaded()) {
    s.texts.ClearCounterAndTimes();
    return;
  }
  TextDrawing drawing = Drawing();
  s.texts.SetTimeTexts(drawing, context_.presentation.fonts.smallFont, seconds, context_.playback.durationSeconds);
}

void NowPlayingScreen::FolderGroupChanged() {
  NowPlayingState& s = state();
  SetCounter();
  const PlayQueueState& queue = context_.playback.queue;
  if (!s.backShown || !queue.HasCurrent()) return;
  // The list is reloaded only while it shows and the current song has moved to another folder.
  if (FolderOf(queue.entries[static_cast<size_t>(queue.currentIndex)].path) != std::u16string_view(s.songListFolder))
    LoadSongList();
}

void NowPlayingScreen::ShowLoadedState() {
  // A loaded song leaves everything as it is. Otherwise the screen turns to the front, the time
  // returns to zero and every text is emptied.
  if (Loaded()) return;
  NowPlayingState& s = state();
  s.backShown = false;
  s.shownSeconds = 0;
  if (!context_.presentation.text) return;
  s.texts.ClearCounterAndTimes();
  TextDrawing drawing = Drawing();
  const uint32_t now = context_.device.Time().TickCount();
  for (SongLine line : {SongLine::Title, SongLine::Artist, SongLine::Album})
    s.texts.SetLine(drawing, line, u"", context_.presentation.fonts, now);
}

void NowPlayingScreen::RestartTextAnimations() { state().texts.RestartClocks(context_.device.Time().TickCount()); }

}  // namespace mivo
