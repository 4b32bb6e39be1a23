/*
 * Loads every skin picture through a SkinLoader bound to one PictureContext and SkinFolder, then
 * derives what depends on those pictures: the brushes, the indicator frame widths, the song-bar
 * layout and two one-pixel-wide strips scaled from the top bar. LoadPictures must run first, since
 * the later steps read widths and pixels of the surfaces it fills. LoadOperatorLogo is separate:
 * it checks the operator's name before building a path from it and tells an absent logo from an
 * unreadable one.
 */
#include "ui/Skin.h"

#include <string>

#include "platform/DebugLog.h"
#include "pixels/Scale.h"
#include "pixels/SurfaceCopy.h"

namespace mivo {

namespace {

// The strip the menus are drawn on is this many units high.
constexpr int kMenuStripHeight = 40;
// Space between the title and album lines of the song bar.
constexpr int kSongBarLineGap = 2;

// Pairs the context and folder so each picture needs only its surface and file name; it holds
// references, so both must outlive it.
struct SkinLoader {
  PictureContext& context;
  const SkinFolder& folder;

  bool Natural(Surface& surface, std::u16string_view name) {
    return folder.Load(context, surface, name, kFitNatural, 0, 0);
  }
  // Fits the picture inside a square box of side `box`, used for the covers.
  bool Fitted(Surface& surface, std::u16string_view name, int box) {
    // A zero box would mean "the screen" to the loader; a cover of no size has no picture.
    if (box <= 0) {
      surface.MarkEmpty();
      return false;
    }
    return folder.Load(context, surface, name, kFitInside, box, box);
  }
};

// Any picture may fail; SkinFolder::Load then leaves its surface empty, and loading goes on with
// the next one.
void LoadPictures(SkinLoader& load, const Layout& layout, Skin& skin) {
  load.Natural(skin.topBar, u"sttopbar.png");
  load.Natural(skin.play, u"pplay.png");
  load.Natural(skin.pause, u"ppause.png");
  load.Natural(skin.forward, u"pforward.png");
  load.Natural(skin.backward, u"pbackward.png");
  load.Natural(skin.pressed, u"ppressed.png");
  load.Natural(skin.repeat, u"prepeat.png");
  load.Natural(skin.shuffle, u"pshuffle.png");
  load.Natural(skin.volumeKnob, u"pbarbutton.png");
  load.Natural(skin.seekKnob, u"psbarbutton.png");
  load.Natural(skin.playingMarker, u"pplaying.png");
  load.Natural(skin.songShuffleIcon, u"lshuffle.png");
  load.Natural(skin.albumShuffleIcon, u"lshufflea.png");
  for (Surface& back : skin.backButtons) load.Natural(back, u"pback.png");
  // When mirroring fails the arrow is emptied, so it draws nothing.
  if (!Mirror(skin.forwardArrow, skin.backButtons[0])) skin.forwardArrow.MarkEmpty();
  load.Natural(skin.barButtons, u"pubuttons.png");
  load.Fitted(skin.defaultCover, u"pmusic.png", layout.largeCover);
  // On failure Fitted has emptied the surface, and the large cover's picture is fitted to the
  // small box instead.
  if (!load.Fitted(skin.smallDefaultCover, u"pmusics.png", layout.smallCover)) {
    load.Fitted(skin.smallDefaultCover, u"pmusic.png", layout.smallCover);
  }
  load.Natural(skin.smallPlay, u"pplays.png");
  load.Natural(skin.smallPause, u"ppauses.png");
  load.Natural(skin.volumeBarOn, u"pbaron.png");
  load.Natural(skin.volumeBarOff, u"pbaroff.png");
  load.Natural(skin.seekBarOn, u"pbarson.png");
  load.Natural(skin.seekBarOff, u"pbarsoff.png");
  load.Natural(skin.flowPlay, u"pplayaf.png");
  load.Natural(skin.flowPause, u"ppauseaf.png");
  load.Natural(skin.flowInfo, u"pinfoaf.png");
  load.Natural(skin.panelBackground, u"pabg.png");
  load.Natural(skin.subButton, u"subbutton.png");
  load.Natural(skin.systemIcons, u"system.png");
  load.Natural(skin.connectionIcons, u"conicon.png");
  load.Natural(skin.rowArrow, u"parrow.png");
  load.Natural(skin.addIcon, u"pAdd.png");
  load.Natural(skin.deleteIcon, u"pDelete.png");
  load.Natural(skin.addButton, u"AddButton.png");
  load.Natural(skin.smallButton, u"pSButton.png");
  load.Natural(skin.folderIcon, u"iconfolder.png");
  load.Natural(skin.panelButton, u"ptbutton.png");
  load.Natural(skin.menuButton, u"buttonL.png");
  load.Natural(skin.greenButton, u"buttonG.png");
  load.Natural(skin.redButton, u"buttonR.png");
}

// Squeezes the top bar into a strip one pixel wide and `height` high; when scaling fails the strip
// is emptied.
void MakeStrip(const PixelFormat& format, const Surface& topBar, int height, Surface& strip) {
  if (!Scale(format, strip, topBar, 1, height, true, false)) strip.MarkEmpty();
}

// Accepts only a non-empty name other than "." and "..", with no backslash, slash, colon or NUL,
// since it is put between "operator\" and ".png".
bool IsSafeFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"\\/:", 0) == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

}  // namespace

void LoadSkin(PictureContext& context, const SkinFolder& folder, const Layout& layout, const ProgramFonts& fonts,
              Skin& skin, bool debugOn) {
  if (debugOn) LogLine(u"Start loading gfx");
  SkinLoader load{context, folder};
  LoadPictures(load, layout, skin);

  const Display& display = context.display;
  skin.black = MakeBrush(0);
  skin.lightGrey = MakeBrush(display.MakeColour(230, 230, 230));
  skin.blue = MakeBrush(display.MakeColour(45, 100, 255));

  // Integer division: a 100-pixel repeat strip gives frames of 25, and a strip narrower than its
  // frame count gives 0, which DrawOperator treats as no connection frames.
  skin.repeatFrameWidth = skin.repeat.width() / kRepeatFrames;
  skin.shuffleFrameWidth = skin.shuffle.width() / kShuffleFrames;
  skin.connectionFrameWidth = skin.connectionIcons.width() / kConnectionFrames;
  // A rendered line is one pixel taller than its font.
  skin.songBar = ComputeSongBarLayout(layout, fonts.headingFont.height + 1, fonts.smallFont.height + 1,
                                      layout.Scaled(kSongBarLineGap), skin.barButtons.width());
  if (debugOn) LogLine(u"SongBar Height %d", skin.songBar.height);

  // The strips come last because the song-bar strip's height is the layout computed just above.
  MakeStrip(display.pixelFormat(), skin.topBar, layout.Scaled(kMenuStripHeight), skin.menuStrip);
  MakeStrip(display.pixelFormat(), skin.topBar, skin.songBar.height, skin.songBarStrip);
}

OperatorLogo LoadOperatorLogo(PictureContext& context, const SkinFolder& folder, std::u16string_view operatorName,
                              Surface& logo) {
  // Emptied first, so every result other than kLoaded leaves no logo.
  logo.MarkEmpty();
  if (!IsSafeFileName(operatorName)) return OperatorLogo::kAbsent;
  const std::u16string name = u"operator\\" + std::u16string(operatorName) + u".png";
  // Checking existence first tells a missing logo (kAbsent) from a file that exists but fails to
  // load (kUnreadable).
  if (!folder.Exists(name)) return OperatorLogo::kAbsent;
  return folder.Load(context, logo, name, kFitNatural, 0, 0) ? OperatorLogo::kLoaded : OperatorLogo::kUnreadable;
}

}  // namespace mivo
