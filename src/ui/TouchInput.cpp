/*
 * Turns raw touch points and ticks into drag measurements. MapTouchPoint rotates a point into
 * layout coordinates. DragTracker, after Start, records speeds and the distance and time gathered
 * on each axis at every Move. FlickInertia turns a gathered distance and time into steps that
 * shrink on each tick. The bar helpers turn an x offset into a volume percentage or a seek target.
 */
#include "ui/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/KeyMapping.h"

namespace mivo {

namespace {

int Speed(int movement, uint32_t interval) {
  // Speed is the magnitude in pixels per second; a zero interval gives 0 rather than dividing.
  // Example: 30 pixels in 50 ms gives 600.
  return interval == 0 ? 0 : static_cast<int>(int64_t{std::abs(movement)} * 1000 / interval);
}

// The reversal rule: a movement against the gathered direction starts the gathering again.
void Gather(double& distance, uint32_t& time, int movement, uint32_t interval) {
  // A zero movement never resets the gathering; it only adds its interval.
  if ((movement > 0 && distance < 0) || (movement < 0 && distance > 0)) {
    distance = 0;
    time = 0;
  }
  distance += movement;
  time += interval;
}

}  // namespace

TouchPoint MapTouchPoint(int x, int y, uint8_t displayRotation, uint8_t layoutRotation, int width, int height) {
  const std::optional<int> turns = RotationQuarterTurns(displayRotation, layoutRotation);
  // A rotation pair with no mapping yields nullopt and falls to the identity case.
  switch (turns.value_or(0)) {
    case 1:
      // Example: a quarter turn maps (10, 20) in a 240-wide layout to (220, 10).
      return {width - y, x};
    case 2:
      return {width - x, height - y};
    case 3:
      return {y, height - x};
    default:
      return {x, y};
  }
}

void DragTracker::Start(int x, int y, uint32_t now) {
  *this = DragTracker{};
  pressX_ = lastX_ = x;
  pressY_ = lastY_ = y;
  pressTick_ = lastMoveTick_ = now;
}

DragTracker::Step DragTracker::Move(int x, int y, uint32_t now) {
  Step step;
  // The unsigned subtraction keeps the interval right when the tick counter wraps around.
  step.interval = now - lastMoveTick_;
  step.deltaX = lastX_ - x;
  step.deltaY = lastY_ - y;
  interval_ = step.interval;
  // The speeds of the move before are kept so that SlowRelease can check the last two.
  previousSpeedX_ = speedX_;
  previousSpeedY_ = speedY_;
  speedX_ = Speed(step.deltaX, step.interval);
  speedY_ = Speed(step.deltaY, step.interval);
  Gather(distanceX_, timeX_, step.deltaX, step.interval);
  Gather(distanceY_, timeY_, step.deltaY, step.interval);
  lastMoveTick_ = now;
  lastX_ = x;
  lastY_ = y;
  return step;
}

bool DragTracker::SlowRelease(uint32_t now) const {
  if (speedY_ < kFlickMinSpeed && previousSpeedY_ < kFlickMinSpeed) return true;
  // A finger that rested before lifting flicks nothing, however fast it moved before.
  return interval_ > kFlickPauseMs || now - lastMoveTick_ > kFlickPauseMs;
}

void FlickInertia::Start(double distance, uint32_t time) {
  remaining_ = distance;
  timeBase_ = time;
}

int FlickInertia::Step() {
  // A time base of 0 means stopped; Stop sets it and Active tests it, and it also guards the
  // division below.
  if (timeBase_ == 0) return 0;
  // Example with K 300: distance 200 over 400 ms gives 150; after a decay of 0.85, the remaining
  // 170 gives 127.
  const int step = static_cast<int>(std::trunc(remaining_ * k_ / timeBase_));
  if (step == 0) {
    Stop();
    return 0;
  }
  remaining_ *= decay_;
  return step;
}

void FlickInertia::Stop() {
  remaining_ = 0;
  timeBase_ = 0;
}

std::optional<int> VolumeForDrag(const BarGeometry& bar, int x, int y) {
  if (y < bar.top || bar.width <= 0) return std::nullopt;
  // Example: x 30 past the left edge of a 120-wide bar gives 25.
  const int offset = std::clamp(x - bar.left, 0, bar.width);
  return offset * 100 / bar.width;
}

SeekDrag::SeekDrag(const BarGeometry& bar, int knobTop, int knobWidth, int knobHeight, uint32_t duration)
    : bar_(bar), knobTop_(knobTop), knobWidth_(knobWidth), knobHeight_(knobHeight), duration_(duration) {
  knobX_ = bar.left - knobWidth / 2;
}

bool SeekDrag::Move(int x, int y) {
  if (y < knobTop_ - knobHeight_ || y > knobTop_ + 2 * knobHeight_ || bar_.width <= 0) return false;
  const int offset = std::clamp(x - bar_.left, 0, bar_.width);
  // An unchanged offset reports no move. Because offset_ starts at -1, the first move inside the
  // band always counts.
  if (offset == offset_) return false;
  offset_ = offset;
  // Computed in 64 bits because offset × duration can overflow 32 bits.
  target_ = static_cast<uint32_t>(uint64_t{static_cast<uint32_t>(offset)} * duration_ / static_cast<uint32_t>(bar_.width));
  knobX_ = bar_.left - knobWidth_ / 2 + offset;
  return true;
}

}  // namespace mivo
