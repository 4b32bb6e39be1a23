/*
 * Keeps the Now Playing screen's song lines, counter and time texts as rendered surfaces, and
 * renders one again only when its text changes. Render is the shared cache check behind every
 * setter. SetLine also restarts a line's marquee whenever its surface was redrawn, using the room
 * last given to SetRoom. TickMarquees moves the marquees at per-line speeds, and DrawLines stacks
 * the three surfaces in the bar, overlapping them when they do not fit.
 */
#include "ui/NowPlayingTexts.h"

#include <algorithm>

#include "pixels/Blit.h"
#include "platform/Format.h"

namespace mivo {

namespace {

constexpr size_t kTextCapacity = 40;
// Speeds are indexed in SongLine order (title, artist, album) and multiplied by the unit in
// TickMarquees.
constexpr std::array<double, kSongLines> kLineSpeeds = {0.3, 0.4, 0.3};

std::u16string MinutesAndSeconds(const char16_t* format, uint32_t seconds) {
  // Splits the seconds into minutes and seconds, so 125 gives "2:05". Minutes are not wrapped into
  // hours: 3725 gives "62:05".
  return platform::FormatString(kTextCapacity, format, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
}

}  // namespace

std::u16string ElapsedTimeText(uint32_t position) { return MinutesAndSeconds(u"%d:%02d", position); }

std::u16string RemainingTimeText(uint32_t position, uint32_t duration) {
  // Position 30 of duration 200 leaves 170 seconds, so the result is "-2:50". The branch keeps the
  // unsigned subtraction from going below zero. Position 200 gives "0:00" and position 205 gives
  // "0:05".
  if (position < duration) return MinutesAndSeconds(u"-%d:%02d", duration - position);
  return MinutesAndSeconds(u"%d:%02d", position - duration);
}

bool NowPlayingTexts::Render(TextDrawing& drawing, Text& target, std::u16string_view text, const Font& font) {
  // A target that was never rendered is always rendered, even for an empty text, so its surface
  // gets marked on the first call.
  if (target.rendered && target.text == text) return false;
  target.text = text;
  target.rendered = true;
  // An empty text or a failed render leaves the surface marked empty. The target still counts as
  // rendered, so the same text is not tried again on the next call.
  if (text.empty() || !RenderTextWithFont(drawing, target.surface, font, kNowPlayingTextColour, text, DT_SINGLELINE,
                                          0, 0, 0, kNowPlayingTextBackground, false, 0))
    target.surface.MarkEmpty();
  return true;
}

void NowPlayingTexts::SetLine(TextDrawing& drawing, SongLine line, std::u16string_view text,
                              const ProgramFonts& fonts, uint32_t now) {
  Line& target = lines_[Index(line)];
  const Font& font = line == SongLine::Title ? fonts.headingFont : fonts.smallFont;
  // Only a real re-render resets the marquee, so calling SetLine every frame with an unchanged
  // text keeps the scroll going.
  if (Render(drawing, target, text, font)) target.marquee.Reset(target.surface.width(), room_, now);
}

void NowPlayingTexts::SetRoom(int room) {
  room_ = room;
  // Existing marquees get the new room without being reset.
  for (Line& line : lines_) line.marquee.SetRoom(room);
}

void NowPlayingTexts::TickMarquees(uint32_t now, int unit) {
  // With unit 8, the title and album move 2.4 per tick and the artist 3.2.
  for (size_t i = 0; i < kSongLines; ++i) lines_[i].marquee.Tick(now, kLineSpeeds[i] * unit);
}

void NowPlayingTexts::RestartClocks(uint32_t now) {
  for (Line& line : lines_)
    if (line.marquee.Scrolls()) line.marquee.RestartClock(now);
}

bool NowPlayingTexts::Scrolling() const {
  return std::any_of(lines_.begin(), lines_.end(), [](const Line& line) { return line.marquee.Scrolls(); });
}

void NowPlayingTexts::DrawLines(Display& display, int x, int top, int height, int alpha) const {
  int total = 0;
  for (const Line& line : lines_) total += line.surface.height();
  // Lines taller together than the bar close up on each other, the last one ending at the bar's
  // bottom; otherwise they stand together in its middle.
  int y = top + std::max((height - total) / 2, 0);
  // Lines of 20, 14 and 14 make 48 in a 40-high bar, so squeeze is 8 and each of the two gaps
  // loses 4. The lines then start at top, top+16 and top+26, and the last ends at top+40. In a
  // 60-high bar, y starts at top+6 and nothing is squeezed.
  const int squeeze = std::max(total - height, 0);
  for (size_t i = 0; i < kSongLines; ++i) {
    const Line& line = lines_[i];
    line.marquee.Draw(display, line.surface, x, y, BLIT_KEY, alpha);
    // The last line takes no share of the squeeze.
    y += line.surface.height() - (i + 1 < kSongLines ? squeeze / static_cast<int>(kSongLines - 1) : 0);
  }
}

void NowPlayingTexts::SetCounterText(TextDrawing& drawing, const Font& font, int position, int count, int second,
                                     bool debugOn) {
  std::u16string text;
  // A position of 0 or below leaves the text empty, so the counter's surface is marked empty.
  if (position > 0) {
    // Position 3, count 12 and second 7 give "3 of 12(7)" with debugging on.
    text = debugOn ? platform::FormatString(kTextCapacity, u"%d of %d(%d)", position, count, second)
                   : platform::FormatString(kTextCapacity, u"%d of %d", position, count);
  }
  Render(drawing, counter_, text, font);
}

void NowPlayingTexts::SetTimeTexts(TextDrawing& drawing, const Font& font, uint32_t position, uint32_t duration) {
  Render(drawing, elapsed_, ElapsedTimeText(position), font);
  Render(drawing, remaining_, RemainingTimeText(position, duration), font);
}

void NowPlayingTexts::ClearCounterAndTimes() {
  // Setting rendered with an empty text makes a later Render of an empty text return false, while
  // any non-empty text renders again.
  for (Text* text : {&counter_, &elapsed_, &remaining_}) {
    text->text.clear();
    text->rendered = true;
    text->surface.MarkEmpty();
  }
}

}  // namespace mivo
