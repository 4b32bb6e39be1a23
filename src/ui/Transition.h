// A move from one screen to another shown as a slide. Begin takes a picture of the screen as it is
// now; the caller then changes what is shown; Finish composes the new screen and slides it in
// (Slide.h), and the redraw timer runs again afterwards. Before the screens have shown their first
// frame nothing slides: Begin and Finish do nothing.
#pragma once

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "platform/Clock.h"
#include "ui/Layout.h"
#include "ui/Slide.h"

namespace mivo {

// What a transition asks of the screens.
class SlideScreens {
 public:
  virtual ~SlideScreens() = default;
  // True once the screens have shown a frame (there is something to slide away from).
  virtual bool ReadyToSlide() const = 0;
  // Composes the current screen into the back buffer without presenting it.
  virtual void ComposeScreen() = 0;
  // Draws what stays in place over a slide's frame: the status bar, and the tab bar of the screens
  // that have one.
  virtual void DrawFixedBars(Display& display) = 0;
  // The slide has ended: whatever moves on the new screen moves again.
  virtual void SlideEnded() = 0;
};

class Transition : private SlideOverlay {
 public:
  // The layout gives the top bar's height, which a vertical slide leaves in place.
  Transition(SlideScreens& screens, Display& display, platform::Clock& clock, const Layout& layout)
      : screens_(screens), display_(display), clock_(clock), layout_(layout) {}

  void Begin();
  void Finish(SlideFrom from);

 private:
  void DrawOver(Display& display) override { screens_.DrawFixedBars(display); }

  SlideScreens& screens_;
  Display& display_;
  platform::Clock& clock_;
  const Layout& layout_;
  Surface old_, new_;
  bool begun_ = false;
};

}  // namespace mivo
