// The program's look: every skin picture, loaded once at start-up into long-lived surfaces, the
// three brushes, and the strips and sizes derived from them. Any set of pictures with these names
// and roles is a skin; a picture that is missing leaves its surface empty, and an empty surface
// draws nothing.
#pragma once

#include <array>
#include <string_view>

#include "device/DeviceHost.h"
#include "pixels/Display.h"
#include "ui/Layout.h"
#include "pixels/Picture.h"
#include "ui/SkinFolder.h"
#include "pixels/Surface.h"
#include "ui/Text.h"

namespace mivo {

inline constexpr int kBackButtonCopies = 3;
inline constexpr int kRepeatFrames = 4;
inline constexpr int kShuffleFrames = 3;
inline constexpr int kConnectionFrames = 7;

struct Skin {
  Surface topBar;             // "sttopbar.png": top-bar gradient strip
  Surface play, pause;        // "pplay.png", "ppause.png"
  Surface forward, backward;  // "pforward.png", "pbackward.png"
  Surface pressed;            // "ppressed.png": glow over a pressed button
  Surface repeat;             // "prepeat.png": 4 frames side by side
  Surface shuffle;            // "pshuffle.png": 3 frames side by side
  Surface volumeKnob;         // "pbarbutton.png"
  Surface seekKnob;           // "psbarbutton.png"
  Surface playingMarker;      // "pplaying.png"
  Surface songShuffleIcon, albumShuffleIcon;            // "lshuffle.png", "lshufflea.png"
  std::array<Surface, kBackButtonCopies> backButtons;  // "pback.png"
  Surface forwardArrow;       // "pback.png" mirrored
  Surface barButtons;         // "pubuttons.png": two buttons, each half the width
  Surface defaultCover;       // "pmusic.png" fitted to the large cover
  Surface smallDefaultCover;  // "pmusics.png" (else "pmusic.png") fitted to the small cover
  Surface smallPlay, smallPause;        // "pplays.png", "ppauses.png"
  Surface volumeBarOn, volumeBarOff;    // "pbaron.png", "pbaroff.png"
  Surface seekBarOn, seekBarOff;        // "pbarson.png", "pbarsoff.png"
  Surface flowPlay, flowPause, flowInfo;  // "pplayaf.png", "ppauseaf.png", "pinfoaf.png"
  Surface panelBackground;    // "pabg.png"
  Surface subButton;          // "subbutton.png"
  Surface systemIcons;        // "system.png": status-bar icon strip
  Surface connectionIcons;    // "conicon.png": 7 frames
  Surface rowArrow;           // "parrow.png"
  Surface addIcon, deleteIcon;          // "pAdd.png", "pDelete.png"
  Surface addButton, smallButton;       // "AddButton.png", "pSButton.png"
  Surface folderIcon;         // "iconfolder.png"
  Surface panelButton;        // "ptbutton.png"
  Surface menuButton;         // "buttonL.png"
  Surface greenButton, redButton;       // "buttonG.png", "buttonR.png"

  Brush black;
  Brush lightGrey;
  Brush blue;

  // The top-bar strip squeezed to one pixel wide: for the menus (1 × (40 << s)) and the song bar
  // (1 × its height).
  Surface menuStrip;
  Surface songBarStrip;

  int repeatFrameWidth = 0;
  int shuffleFrameWidth = 0;
  int connectionFrameWidth = 0;
  SongBarLayout songBar;
};

// Loads every picture in the order of the skin's table, then the brushes, the derived strips, the
// indicator frame widths and the song-bar layout. Missing pictures are not an error: their
// surfaces stay empty. With debugOn the log tells the start and the song bar's height.
void LoadSkin(PictureContext& context, const SkinFolder& folder, const Layout& layout, const ProgramFonts& fonts,
              Skin& skin, bool debugOn);

// The operator's logo "operator\<name>.png" in the skin folder. A name that could leave that folder
// (a path separator, "." or "..") or is empty has no logo.
OperatorLogo LoadOperatorLogo(PictureContext& context, const SkinFolder& folder, std::u16string_view operatorName,
                              Surface& logo);

}  // namespace mivo
