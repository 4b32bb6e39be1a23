/*
 * Tracks a scroll offset that rests in the range minimum to maximum and may overshoot up to the
 * low and high limits, bouncing back. A finger's press, drags and release set the speed; Tick then
 * glides once a frame, with v_ over the weight n_ scaled by glideMs_ giving the step. Positive
 * steps lower the offset.
 */
#include "ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace mivo {

void ScrollMotion::SetRange(int minimum, int maximum, int lowLimit, int highLimit) {
  scrolls_ = true;
  minimum_ = minimum;
  maximum_ = maximum;
  lowLimit_ = lowLimit;
  highLimit_ = highLimit;
  offset_ = std::clamp(offset_, minimum_, maximum_);
}

void ScrollMotion::Fix(int offset) {
  scrolls_ = false;
  minimum_ = maximum_ = lowLimit_ = highLimit_ = offset_ = offset;
  bouncing_ = false;
  Stop();
}

void ScrollMotion::SetOffset(int offset) { offset_ = std::clamp(offset, lowLimit_, maximum_); }

void ScrollMotion::Stop() {
  v_ = 0;
  n_ = 0;
}

void ScrollMotion::Reset() {
  bouncing_ = false;
  fingerDown_ = false;
  Stop();
}

void ScrollMotion::Glide(double v, int n) {
  v_ = v;
  n_ = n;
}

// Out of the rest range it bounces: a glide that leaves the range turns back, and a bounce that
// crosses back over the end stops exactly on it.
bool ScrollMotion::ScrollBy(int d) {
  if (!scrolls_ || d == 0) return false;
  const int old = offset_;
  // The outer limits bound every move, overshoot included.
  const int next = std::clamp(old - d, lowLimit_, highLimit_);
  if (!bouncing_ || fingerDown_) {
    offset_ = next;
    if (offset_ >= minimum_ && offset_ <= maximum_) {
      bouncing_ = false;
    } else {
      bouncing_ = true;
      // A glide that leaves the range reverses so its next step heads back; a finger keeps its
      // direction.
      if (!fingerDown_) v_ = -v_;
    }
    return offset_ != old;
  }
  // A bounce heading back stops exactly on the end it crosses.
  if (v_ > 0 && old > maximum_ && next <= maximum_) {
    offset_ = maximum_;
    bouncing_ = false;
    Stop();
  } else if (v_ < 0 && old < minimum_ && next >= minimum_) {
    offset_ = minimum_;
    bouncing_ = false;
    Stop();
  } else {
    offset_ = next;
  }
  return offset_ != old;
}

void ScrollMotion::Press() {
  Stop();
  fingerDown_ = true;
}

void ScrollMotion::Drag(int delta, int weight) {
  if (!fingerDown_) return;
  // Speed and weight add up over the drag, so the glide after release keeps the drag's average
  // speed.
  v_ += delta;
  n_ += weight;
  ScrollBy(delta);
}

void ScrollMotion::Release(bool slow) {
  fingerDown_ = false;
  if (bouncing_) {
    if (offset_ > maximum_) {
      // The overshoot becomes the speed: offset 130 over maximum 100 glides back with 30, and
      // ScrollBy stops it on 100.
      Glide(offset_ - maximum_, 1);
    } else if (offset_ < minimum_) {
      Glide(offset_ - minimum_, 1);
    } else {
      bouncing_ = false;
    }
  } else if (slow) {
    Stop();
  }
}

bool ScrollMotion::Tick(int maxStep) {
  if (fingerDown_ || !Gliding()) return false;
  // A speed that truncates to a zero step ends the glide.
  int step = static_cast<int>(std::trunc(v_ * glideMs_ / n_));
  if (step == 0) {
    // A glide that runs out of speed outside the range still ends on the range's end.
    const int old = offset_;
    if (bouncing_) {
      offset_ = std::clamp(offset_, minimum_, maximum_);
      bouncing_ = false;
    }
    Stop();
    return offset_ != old;
  }
  if (maxStep > 0) step = std::clamp(step, -maxStep, maxStep);
  const bool moved = ScrollBy(step);
  v_ *= decay_;
  return moved;
}

bool ScrollMotion::Fling(int step) {
  ScrollBy(step);
  if (!bouncing_) return true;
  // Outside the range the fling turns into a bounce back and reports false.
  Glide(offset_ > maximum_ ? offset_ - maximum_ : offset_ - minimum_, 1);
  return false;
}

void ScrollMotion::GlideBy(double firstStep) {
  const double gliding = n_ > 0 && !bouncing_ ? v_ * glideMs_ / n_ : 0;
  // The current glide adds on only when it runs the same way; n_ set to glideMs_ makes the first
  // step exactly firstStep.
  if (gliding * firstStep > 0) firstStep += gliding;
  v_ = firstStep;
  n_ = glideMs_;
}

}  // namespace mivo
