// What the main window makes of the finger before a screen sees it: the touch point turned into
// layout coordinates, the drag's speeds and the distance and time gathered in its current direction,
// the flick decision at release, the inertia that carries a flick on (Now Playing, the album flow's
// song list, the folder list), and the drags on the volume and seek bars.
//
// Integer pixel arithmetic throughout, except the gathered distances, which are doubles.
#pragma once

#include <cstdint>
#include <optional>

namespace mivo {

struct TouchPoint {
  int x = 0;
  int y = 0;
};

// A touch message's point in layout coordinates, for a layout of width × height turned by
// (layoutRotation − displayRotation) quarter turns against the display. Rotation codes are the
// system's (0, 1, 2, 4); any other leaves the point as it is.
TouchPoint MapTouchPoint(int x, int y, uint8_t displayRotation, uint8_t layoutRotation, int width, int height);

// A release is slow (no flick) when the last two vertical speeds were both below this many pixels a
// second, or when the finger paused longer than kFlickPauseMs before lifting.
inline constexpr int kFlickMinSpeed = 60;
inline constexpr uint32_t kFlickPauseMs = 150;

// The drag of one press: previous point, speeds and the distance and time gathered since the last
// reversal of each axis. Distances are positive when the finger moves up or left.
class DragTracker {
 public:
  struct Step {
    int deltaX = 0;  // previous x − new x
    int deltaY = 0;  // previous y − new y
    uint32_t interval = 0;  // ms since the previous move (or the press)
  };

  // A press: the point and tick become the previous ones, the accumulators start from nothing.
  void Start(int x, int y, uint32_t now);
  // A move: speeds of this and the previous move, the reversal rule, and the accumulators. The new
  // point becomes the previous one.
  Step Move(int x, int y, uint32_t now);
  // The flick decision for a release at `now`.
  bool SlowRelease(uint32_t now) const;

  int speedY() const { return speedY_; }
  int previousSpeedY() const { return previousSpeedY_; }
  double distanceX() const { return distanceX_; }
  double distanceY() const { return distanceY_; }
  uint32_t timeX() const { return timeX_; }
  uint32_t timeY() const { return timeY_; }
  uint32_t pressTick() const { return pressTick_; }
  TouchPoint pressPoint() const { return {pressX_, pressY_}; }
  TouchPoint previous() const { return {lastX_, lastY_}; }

 private:
  int pressX_ = 0, pressY_ = 0;
  uint32_t pressTick_ = 0;
  int lastX_ = 0, lastY_ = 0;
  uint32_t lastMoveTick_ = 0;
  uint32_t interval_ = 0;
  int speedX_ = 0, speedY_ = 0;
  int previousSpeedX_ = 0, previousSpeedY_ = 0;
  double distanceX_ = 0, distanceY_ = 0;
  uint32_t timeX_ = 0, timeY_ = 0;
};

// The inertia of a flick, one step per tick of the redraw timer: step = remaining distance × K ÷
// time base, truncated, then the remaining distance shrinks by the decay. A step of 0 ends it.
class FlickInertia {
 public:
  FlickInertia(int k, double decay) : k_(k), decay_(decay) {}
  // The vertical distance and time of the drag become the remaining distance and the time base.
  void Start(double distance, uint32_t time);
  // The next step in pixels (positive: the content moves up); 0 once it has ended.
  int Step();
  void Stop();
  bool Active() const { return timeBase_ != 0; }
  double remaining() const { return remaining_; }

 private:
  int k_;
  double decay_;
  double remaining_ = 0;
  uint32_t timeBase_ = 0;
};

// The screens' inertia (Now Playing, the album flow's song list, the folder list).
inline constexpr int kFlickK = 300;
inline constexpr double kFlickDecay = 0.85;

// A horizontal bar the finger drags along.
struct BarGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
};

// The volume for a finger at (x, y) on the volume bar: only at or below the bar's top, the offset
// from the bar's left edge (limited to the bar) × 100 ÷ width.
std::optional<int> VolumeForDrag(const BarGeometry& bar, int x, int y);

// The seek knob's drag: within the band from one knob height above to two below the knob's top,
// the offset along the bar sets the target (offset × duration ÷ width seconds) and the knob follows.
class SeekDrag {
 public:
  SeekDrag(const BarGeometry& bar, int knobTop, int knobWidth, int knobHeight, uint32_t duration);
  // True when the target moved (the time text is then redrawn).
  bool Move(int x, int y);
  // The finger set a target (a press that never moved seeks nowhere).
  bool moved() const { return offset_ >= 0; }
  uint32_t target() const { return target_; }
  int knobX() const { return knobX_; }

 private:
  BarGeometry bar_;
  int knobTop_;
  int knobWidth_;
  int knobHeight_;
  uint32_t duration_;
  int offset_ = -1;
  uint32_t target_ = 0;
  int knobX_ = 0;
};

}  // namespace mivo
