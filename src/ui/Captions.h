// Captions made from the language strings once they are read: the tab captions drawn once into
// surfaces and the header bar's padded captions (counts are LanguageStrings' CountCaption).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pixels/Surface.h"
#include "ui/Text.h"

namespace mivo {

// The five tabs, in the order of their screens: Playlists, Songs, Artists, Albums, More.
inline constexpr int kTabCount = 5;
using TabTexts = std::array<std::u16string_view, kTabCount>;
using TabCaptionSurfaces = std::array<Surface, kTabCount>;

inline constexpr ColourRef kTabCaptionColour = 0x00FFFFFF;
inline constexpr int kTabCaptionWeight = 700;
// Tab captions are antialiased onto the black of the tab bar.
inline constexpr ColourRef kTabCaptionBackground = 0x00000000;

// Draws each tab's caption in white bold Tahoma of height 12 << s, centred and word-wrapped in a box
// a fifth of the screen wide and 40 << s high. False when any caption could not be rendered.
bool RenderTabCaptions(TextDrawing& drawing, TabCaptionSurfaces& captions, const TabTexts& texts, int screenWidth,
                       int layoutShift);

// The captions of the header bar, padded as drawn: "  %s " for the titles, " %s " for the done
// button. They are made from the tab texts as read, so the titles keep their capitals.
struct HeaderCaptions {
  std::u16string up;
  std::u16string playlists;
  std::u16string artists;
  std::u16string albums;
  std::u16string nowPlaying;
  std::u16string done;
};
// The Now Playing title is drawn in regular Tahoma.
inline constexpr int kNowPlayingCaptionWeight = 400;

HeaderCaptions MakeHeaderCaptions(std::u16string_view up, std::u16string_view playlists,
                                  std::u16string_view artists, std::u16string_view albums,
                                  std::u16string_view nowPlaying, std::u16string_view done);

}  // namespace mivo
