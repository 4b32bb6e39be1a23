// A line of text too wide for its room scrolls as a marquee: it waits kMarqueePauseFrames frames at
// its start, then moves left by (milliseconds since the last step) × speed / 60 pixels each frame,
// while a second copy follows a fifth of the room behind it; when that copy reaches the start the
// line is back in its start state and waits again. A line that fits stands still.
#pragma once

#include <cstdint>

#include "pixels/Display.h"
#include "pixels/Surface.h"

namespace mivo {

// The pause at the start, in frames.
inline constexpr int kMarqueePauseFrames = 35;
// Speeds are pixels per frame of this many milliseconds.
inline constexpr double kMarqueeFrameMs = 60.0;

class Marquee {
 public:
  // A new text of textWidth in a room of roomWidth: back to the start, waiting.
  void Reset(int textWidth, int roomWidth, uint32_t now);
  // The room changed (the layout did); the text keeps its place.
  void SetRoom(int roomWidth) { room_ = roomWidth; }
  bool Scrolls() const { return width_ > room_; }
  // One frame; speed is pixels per 60 ms.
  void Tick(uint32_t now, double speed);
  // The clock starts again from now (after the program was in the background), so the line does
  // not jump by the time it was away.
  void RestartClock(uint32_t now) { lastStep_ = now; }
  double position() const { return scroll_; }
  int pausedFrames() const { return pauseFrames_; }
  // How far the second copy stands behind the first.
  int Lap() const { return width_ + room_ / 5; }

  // Draws the text in the room [left, left + room) at y: still at `left` when it fits, else shifted
  // by the scroll position with its second copy, both cut to the room.
  void Draw(Display& display, const Surface& text, int left, int y, uint32_t mode, int alpha) const;

 private:
  void DrawCopy(Display& display, const Surface& text, int roomLeft, int x, int y, uint32_t mode, int alpha) const;

  int width_ = 0;
  int room_ = 0;
  double scroll_ = 0;
  int pauseFrames_ = 0;
  uint32_t lastStep_ = 0;
};

}  // namespace mivo
