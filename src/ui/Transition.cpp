/*
 * Captures the composed screen before and after a change and slides between the two pictures. It
 * passes itself as the overlay so that the fixed bars are redrawn over each frame.
 */
#include "ui/Transition.h"

#include "pixels/SurfaceCopy.h"

namespace mivo {

void Transition::Begin() {
  // begun_ is cleared first, so a skipped or failed capture makes Finish do nothing.
  begun_ = false;
  if (!screens_.ReadyToSlide()) return;
  screens_.ComposeScreen();
  begun_ = CaptureLogicalScreen(display_, old_);
}

void Transition::Finish(SlideFrom from) {
  if (!begun_) return;
  begun_ = false;
  screens_.ComposeScreen();
  // A failed capture, or a size change between the two pictures, skips the slide, but SlideEnded
  // still runs.
  if (!CaptureLogicalScreen(display_, new_) || new_.width() != old_.width() || new_.height() != old_.height()) {
    screens_.SlideEnded();
    return;
  }
  switch (from) {
    case SlideFrom::Right:
    case SlideFrom::Left:
      SlideHorizontal(display_, clock_, old_, new_, from == SlideFrom::Right, *this);
      break;
    case SlideFrom::Below:
    case SlideFrom::Above:
      SlideVertical(display_, clock_, old_, new_, from == SlideFrom::Below, layout_.topBarHeight, *this);
      break;
  }
  screens_.SlideEnded();
}

}  // namespace mivo
