/*
 * Lays out, hit-tests and draws a header bar. Build stores the bar's box and skin, SetHeaderTitle
 * renders the title, and SetButtons sets the button pictures. Each of them calls Place, which
 * works out the room between the buttons and whether the title scrolls or where it stands. Press
 * marks a button and Release reports it only when the finger lifts on the same button. Tick steps
 * the glows and the marquee once a frame, and DrawHeader draws the background, then the title,
 * then the buttons over them.
 */
#include "ui/HeaderBar.h"

#include <algorithm>

#include "pixels/Blit.h"
#include "pixels/Scale.h"

namespace mivo {

namespace {

// The marquee moves 0.4 units per 60 ms.
constexpr double kMarqueeSpeed = 0.4;
constexpr int kButtonCaptionWeight = 700;
constexpr ColourRef kButtonCaptionColour = 0x00FFFFFF;

}  // namespace

void HeaderBar::Build(int x, int y, int width, int height, int margin, int alpha, const Surface* background,
                      const Surface* glow, int unit) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  margin_ = margin;
  alpha_ = alpha;
  background_ = background;
  glow_ = glow;
  unit_ = unit;
  Place();
}

void HeaderBar::SetHeaderTitle(TextDrawing& drawing, std::u16string_view text, const Font& font, ColourRef colour,
                               ColourRef background, uint32_t now) {
  // When the title cannot be rendered it is marked empty, and DrawHeader's HasPixels test skips
  // it.
  if (!RenderTextWithFont(drawing, title_, font, colour, text, DT_SINGLELINE, 0, 0, 0, background, false, 0))
    title_.MarkEmpty();
  // Place runs before the marquee is reset, so the marquee gets the room worked out for the new
  // title.
  Place();
  marquee_.Reset(title_.width(), areaRight_ - areaLeft_, now);
}

void HeaderBar::SetButtons(const Surface* left, const Surface* right) {
  left_.picture = left;
  right_.picture = right;
  left_.glow.Stop();
  right_.glow.Stop();
  // New buttons drop any press in progress, so a later Release reports nothing.
  marked_ = HeaderButton::None;
  Place();
}

void HeaderBar::Place() {
  // The room starts at the margins; each button that has pixels narrows it by its width and one
  // more margin.
  areaLeft_ = x_ + margin_;
  areaRight_ = x_ + width_ - margin_;
  if (Has(left_)) {
    left_.x = x_ + margin_;
    left_.y = y_ + (height_ - left_.picture->height()) / 2;
    areaLeft_ = left_.x + left_.picture->width() + margin_;
  }
  if (Has(right_)) {
    right_.x = x_ + width_ - margin_ - right_.picture->width();
    right_.y = y_ + (height_ - right_.picture->height()) / 2;
    areaRight_ = right_.x - margin_;
  }
  const int w = title_.width();
  titleY_ = y_ + (height_ - title_.height()) / 2;
  // Only a title wider than the room scrolls; a scrolling title starts at the left end of the
  // room.
  scrolls_ = w > areaRight_ - areaLeft_;
  marquee_.SetRoom(areaRight_ - areaLeft_);
  if (scrolls_) {
    titleX_ = areaLeft_;
    return;
  }
  // A title that fits is centred on the whole bar, not on the room, and then pushed inside it.
  // Example: bar at 0, 320 wide, margin 4, a 60-wide left button: areaLeft is 68. A 200-wide title
  // centres at 60 and is moved to 68.
  titleX_ = x_ + (width_ - w) / 2;
  if (titleX_ < areaLeft_) titleX_ = areaLeft_;
  if (titleX_ + w > areaRight_) titleX_ = areaRight_ - w;
}

bool HeaderBar::Inside(const Button& button, int px, int py) const {
  // The hit area is the button's width across the full height of the bar, not just its picture's
  // height.
  return Has(button) && px >= button.x && px < button.x + button.picture->width() && py >= y_ && py < y_ + height_;
}

HeaderButton HeaderBar::HitButton(int px, int py) const {
  if (Inside(left_, px, py)) return HeaderButton::Left;
  if (Inside(right_, px, py)) return HeaderButton::Right;
  return HeaderButton::None;
}

bool HeaderBar::Press(int px, int py) {
  marked_ = HitButton(px, py);
  if (marked_ == HeaderButton::Left) left_.glow.Start();
  if (marked_ == HeaderButton::Right) right_.glow.Start();
  return marked_ != HeaderButton::None;
}

HeaderButton HeaderBar::Release(int px, int py) {
  const HeaderButton marked = marked_;
  marked_ = HeaderButton::None;
  // The mark is cleared before the test, so a second Release without a Press returns None.
  return marked != HeaderButton::None && HitButton(px, py) == marked ? marked : HeaderButton::None;
}

void HeaderBar::Tick(uint32_t now) {
  left_.glow.Tick();
  right_.glow.Tick();
  // The marquee's speed grows with the layout unit, so it covers the same share of the screen at
  // either scale.
  marquee_.Tick(now, kMarqueeSpeed * unit_);
}

// A scrolling title keeps the bar moving even while its marquee waits at the start.
bool HeaderBar::Moving() const { return scrolls_ || left_.glow.Active() || right_.glow.Active(); }

void HeaderBar::DrawButton(Display& display, const Button& button) const {
  if (!Has(button)) return;
  Blit(display, *button.picture, button.x, button.y, 0, 0, 0, 0, SRCCOPY, kOpaque);
  // The glow is drawn only when the bar was given a glow picture.
  if (glow_)
    button.glow.Draw(display, *glow_, button.x, button.y, button.picture->width(), button.picture->height(), kOpaque);
}

void HeaderBar::DrawHeader(Display& display) const {
  if (background_ && background_->HasPixels())
    StretchColumn(display, *background_, x_, y_, width_, height_, BLIT_BLEND, alpha_);
  if (title_.HasPixels()) {
    if (scrolls_) {
      marquee_.Draw(display, title_, areaLeft_, titleY_, BLIT_KEY, kOpaque);
    } else {
      Blit(display, title_, titleX_, titleY_, 0, 0, 0, 0, BLIT_KEY, kOpaque);
    }
  }
  DrawButton(display, left_);
  DrawButton(display, right_);
}

bool MakeCaptionButton(TextDrawing& drawing, Surface& button, const Surface& face, const Surface* arrow,
                       std::u16string_view caption, const Font& font, int height) {
  if (!face.HasPixels() || height <= 0) return false;
  // The caption is rendered on the colour of the face's centre pixel and blitted with the colour
  // key.
  const PixelFormat& format = drawing.format;
  Font bold = font;
  bold.weight = kButtonCaptionWeight;
  const ColourRef faceColour = ColourOfPixel(format, face.Row(face.height() / 2)[face.width() / 2]);
  Surface text;
  if (!RenderTextWithFont(drawing, text, bold, kButtonCaptionColour, caption, DT_SINGLELINE, 0, 0, 0, faceColour,
                          false, 0))
    return false;
  // The button is the caption's width plus half the height, e.g. a 50-wide caption at height 30
  // gives 65, with the caption at x 7.
  const int width = text.width() + height / 2;
  if (!Scale(format, button, face, width, height, false, false)) return false;
  BlitToSurface(format, button, text, (width - text.width()) / 2, (height - text.height()) / 2, 0, 0, 0, 0, BLIT_KEY,
                kOpaque);
  if (arrow && arrow->HasPixels()) {
    Surface small;
    // The arrow is scaled to two thirds of the height, keeping its proportions (max guards a
    // zero-height arrow), and placed an eighth of the height from the left. A failed scale only
    // leaves the arrow out.
    const int side = height * 2 / 3;
    if (Scale(format, small, *arrow, side * arrow->width() / std::max(arrow->height(), 1), side, false, false))
      BlitToSurface(format, button, small, height / 8, (height - small.height()) / 2, 0, 0, 0, 0, BLIT_KEY, kOpaque);
  }
  return true;
}

}  // namespace mivo
