/*
 * Fades the scroll thumb in while the page moves and out once it is still, drawing it with its
 * level as alpha.
 */
#include "ui/ScrollIndicator.h"

#include "pixels/Fills.h"

namespace mivo {

namespace {
constexpr int kIndicatorStep = 4;
constexpr int kIndicatorSnapAbove = 16;
}  // namespace

void ScrollIndicator::Advance(bool moved) {
  if (moved) {
    level_ += kIndicatorStep;
    // Snaps only from a level reached while fading: 13 plus 4 gives 17, which jumps to 20.
    if (level_ > kIndicatorSnapAbove) level_ = kIndicatorFull;
  } else if (level_ > 0) {
    --level_;
  }
}

void ScrollIndicator::Draw(Display& display, int left, int right, int top, int length, uint16_t colour) const {
  if (level_ <= 0) return;
  FillColourRect(display, colour, left, top, right, top + length, level_);
}

}  // namespace mivo
