// The texts of the Now Playing screen, each rendered into a surface only when it changes: the song
// bar's title, artist and album lines (each a marquee when wider than its room), the counter
// "%d of %d" and the elapsed and remaining times.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/Marquee.h"
#include "ui/Text.h"

namespace mivo {

enum class SongLine : uint8_t { Title = 0, Artist = 1, Album = 2 };
inline constexpr size_t kSongLines = 3;

inline constexpr ColourRef kNowPlayingTextColour = 0x00FFFFFF;
// Texts are antialiased onto black: the bars they stand on are dark.
inline constexpr ColourRef kNowPlayingTextBackground = 0x00000000;

// "m:ss" of a position; the remaining time is the position minus the duration, "-m:ss" while it is
// negative and "m:ss" otherwise (so the end of the song shows 0:00).
std::u16string ElapsedTimeText(uint32_t position);
std::u16string RemainingTimeText(uint32_t position, uint32_t duration);

class NowPlayingTexts {
 public:
  // The title in the heading font, the artist and album lines in the small font. A line whose text
  // changed is rendered again and its marquee starts from the beginning.
  void SetLine(TextDrawing& drawing, SongLine line, std::u16string_view text, const ProgramFonts& fonts,
               uint32_t now);
  const std::u16string& lineText(SongLine line) const { return lines_[Index(line)].text; }
  const Surface& lineSurface(SongLine line) const { return lines_[Index(line)].surface; }
  const Marquee& marquee(SongLine line) const { return lines_[Index(line)].marquee; }
  // The width the lines scroll in.
  void SetRoom(int room);

  // One frame of the marquees (unit: 1 << s); the first and third lines move 0.3 units per 60 ms,
  // the second 0.4.
  void TickMarquees(uint32_t now, int unit);
  void RestartClocks(uint32_t now);
  bool Scrolling() const;
  // The three lines, vertically centred in the bar from `top` of `height`, starting at x.
  void DrawLines(Display& display, int x, int top, int height, int alpha) const;

  // "%d of %d" (with debugging "%d of %d(%d)"); an empty text for position 0.
  void SetCounterText(TextDrawing& drawing, const Font& font, int position, int count, int second, bool debugOn);
  // The elapsed and the remaining time of `position` in a song of `duration` seconds.
  void SetTimeTexts(TextDrawing& drawing, const Font& font, uint32_t position, uint32_t duration);
  // No song: no counter and no times.
  void ClearCounterAndTimes();

  const Surface& counter() const { return counter_.surface; }
  const Surface& elapsed() const { return elapsed_.surface; }
  const Surface& remaining() const { return remaining_.surface; }
  const std::u16string& counterText() const { return counter_.text; }
  const std::u16string& elapsedText() const { return elapsed_.text; }
  const std::u16string& remainingText() const { return remaining_.text; }

 private:
  struct Text {
    std::u16string text;
    Surface surface;
    bool rendered = false;
  };
  struct Line : Text {
    Marquee marquee;
  };
  static size_t Index(SongLine line) { return static_cast<size_t>(line); }
  // Renders `text` unless the surface already shows it; false when nothing changed.
  static bool Render(TextDrawing& drawing, Text& target, std::u16string_view text, const Font& font);

  std::array<Line, kSongLines> lines_;
  int room_ = 0;
  Text counter_, elapsed_, remaining_;
};

}  // namespace mivo
