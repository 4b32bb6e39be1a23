/*
 * Renders the five tab captions into surfaces, scaled by the layout shift, and builds the header
 * bar's captions by padding each language text with spaces.
 */
#include "ui/Captions.h"

#include "platform/Format.h"

namespace mivo {
namespace {

// Heights in layout units, shifted left by the layout shift when rendered.
constexpr int kTabCaptionHeight = 12;
constexpr int kTabBoxHeight = 40;
// Counts and captions are formatted into the program's usual 260-character buffers.
constexpr size_t kCaptionCapacity = 260;

std::u16string Padded(std::u16string_view pattern, std::u16string_view text) {
  return platform::FormatString(kCaptionCapacity, pattern, text);
}

}  // namespace

bool RenderTabCaptions(TextDrawing& drawing, TabCaptionSurfaces& captions, const TabTexts& texts, int screenWidth,
                       int layoutShift) {
  // Each caption is attempted even after one fails; the result is false if any of them failed.
  bool all = true;
  for (int i = 0; i < kTabCount; ++i) {
    // The box is a fifth of the screen width, e.g. 96 pixels on a 480-wide screen, and 40 << s
    // high.
    all &= RenderText(drawing, captions[static_cast<size_t>(i)], kTabCaptionHeight << layoutShift, kTabCaptionWeight,
                      kTabCaptionColour, texts[static_cast<size_t>(i)], DT_WORDBREAK | DT_CENTER, screenWidth / 5,
                      kTabBoxHeight << layoutShift, 0, kTabCaptionBackground, false, 0);
  }
  return all;
}

HeaderCaptions MakeHeaderCaptions(std::u16string_view up, std::u16string_view playlists,
                                  std::u16string_view artists, std::u16string_view albums,
                                  std::u16string_view nowPlaying, std::u16string_view done) {
  // The titles get two leading spaces and the done caption only one.
  return HeaderCaptions{Padded(u"  %s ", up),       Padded(u"  %s ", playlists), Padded(u"  %s ", artists),
                        Padded(u"  %s ", albums),   Padded(u"  %s ", nowPlaying), Padded(u" %s ", done)};
}

}  // namespace mivo
