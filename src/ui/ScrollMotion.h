// How a scrolling page moves under the finger and on its own: the lists and the notice panel share
// it. The offset is where the content's top stands; the content rests with its offset between
// minimum() and maximum(). A finger may pull it beyond them up to the hard limits, and a glide that
// leaves the rest range turns back and settles exactly on the end it crossed.
//
// The glide: a drag adds each move's distance to v and its milliseconds to n, so v / n is the
// finger's average speed since it touched down (pixels a millisecond). After the finger lifts, each
// tick moves the content by trunc(v × glideMs / n) pixels (the distance of glideMs at that speed)
// and v shrinks by the decay factor; a step of 0 ends the glide.
#pragma once

namespace mivo {

class ScrollMotion {
 public:
  ScrollMotion(int glideMs, double decay) : glideMs_(glideMs), decay_(decay) {}

  // The content rests in [minimum, maximum] and may be pulled as far as [lowLimit, highLimit]; the
  // offset is brought into the rest range.
  void SetRange(int minimum, int maximum, int lowLimit, int highLimit);
  // Content that does not scroll: its offset stays at `offset`, and nothing moves it.
  void Fix(int offset);
  // The offset moved by hand (kept within the low limit and the rest range's top).
  void SetOffset(int offset);

  // ---- The finger ----
  // A touch on the content: all motion stops.
  void Press();
  // A move of the finger: delta is the previous y minus this one (positive when the finger moves
  // up), weight the milliseconds since the previous move.
  void Drag(int delta, int weight);
  // The finger lifts. Outside the rest range the content springs back; otherwise it glides, unless
  // the release was slow (the finger rested before lifting), which stops it where it is.
  void Release(bool slow);

  // ---- On its own ----
  // One step of the glide or the spring back (the redraw timer); a step is kept within ± maxStep
  // when that is above 0. True when the offset changed.
  bool Tick(int maxStep);
  // A glide of speed v over n milliseconds from where the content is (v / n pixels a millisecond).
  void Glide(double v, int n);
  // A glide whose first step is `firstStep` pixels (a wheel's notches); one under way in the same
  // direction adds its speed.
  void GlideBy(double firstStep);
  // A step of another scroller's inertia: false when it carried the content out of its rest range,
  // where that inertia ends and the content springs back by itself.
  bool Fling(int step);
  // Moves the content up by d pixels (down for a negative d). True when the offset changed.
  bool ScrollBy(int d);
  // Motion ends; the finger is up and nothing bounces.
  void Reset();
  void Stop();

  int offset() const { return offset_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int lowLimit() const { return lowLimit_; }
  int highLimit() const { return highLimit_; }
  bool scrolls() const { return scrolls_; }
  bool fingerDown() const { return fingerDown_; }
  bool bouncing() const { return bouncing_; }
  // A glide or a spring back is under way.
  bool Gliding() const { return v_ != 0 && n_ != 0; }

 private:
  int glideMs_;
  double decay_;
  int offset_ = 0;
  int minimum_ = 0, maximum_ = 0;
  int lowLimit_ = 0, highLimit_ = 0;
  bool scrolls_ = false;
  double v_ = 0;
  int n_ = 0;
  bool bouncing_ = false;
  bool fingerDown_ = false;
};

}  // namespace mivo
