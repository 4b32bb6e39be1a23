/*
 * Builds and runs a scrolling notice page: a centred title, two labelled buttons and two headed
 * text sections. Build renders everything once into page_, then sets the scroll range from the
 * page's height. TouchDown either presses a button or starts a drag; TouchMove and Tick move the
 * page through motion_, and TouchUp ends the drag and reports a button only when the release lands
 * on the pressed one. movedSinceDraw_ collects movement until Draw, which feeds it to the
 * indicator's fade and then clears it.
 */
#include "ui/NoticePanel.h"

#include <algorithm>
#include <string>

#include "pixels/Blit.h"
#include "pixels/Fills.h"
#include "pixels/Scale.h"
#include "platform/CaseFold.h"
#include "ui/TouchInput.h"

namespace mivo {

namespace {

// Font weights used for the body and for the bold headings and title.
constexpr int kRegular = 400;
constexpr int kBold = 700;
// Gaps between the parts of the page, in body lines.
constexpr int kPageGapLines = 6;

uint16_t PixelOf(const PixelFormat& format, ColourRef colour) {
  // Splits the ColourRef into its three low bytes, lowest first, to make a display pixel.
  return format.MakeColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Both buttons of the picture, shrunk when two side by side would not leave a margin between them
// and at the sides, or when they would be taller than two title lines.
bool FitButtonPicture(const PixelFormat& format, const Surface& picture, const NoticeLook& look, Surface& face) {
  // The limits apply to the whole picture, so two halves side by side leave margin/2 at each side
  // and the rest between them.
  const int width = look.screenWidth - 2 * look.margin;
  const int height = 2 * look.titleHeight;
  if (ShrinkInside(format, face, picture, width, height)) return true;
  face.MarkEmpty();
  return false;
}

// Text on the page at (x, y), keyed on its background (a 16-bit background of a rendered text may
// differ slightly from the page's); an empty or unrendered text adds nothing. Returns its height.
int Place(TextDrawing& drawing, Surface& page, const Surface& text, int x, int y) {
  if (!text.HasPixels()) return 0;
  BlitToSurface(drawing.format, page, text, x, y, 0, 0, 0, 0, BLIT_KEY, kOpaque);
  return text.height();
}

bool Render(TextDrawing& drawing, Surface& surface, const Font& font, ColourRef colour, std::u16string_view text,
            uint32_t flags, int width, ColourRef background) {
  // A width of 0 gives a box of 0, with no wrapping bound; otherwise the box is the height of the
  // text wrapped to that width.
  const int box = width == 0 ? 0 : WrappedTextBound(drawing, font, text, width);
  if (text.empty() || !RenderTextWithFont(drawing, surface, font, colour, text, flags, width, box, 0, background,
                                          false, 0)) {
    // A failed or empty text leaves the surface empty, so Place adds nothing for it.
    surface.MarkEmpty();
    return false;
  }
  return true;
}

}  // namespace

bool NoticePanel::Build(TextDrawing& drawing, const Surface& buttonPicture, const NoticeLook& look,
                        const NoticeTexts& texts) {
  Release();
  look_ = look;
  Surface face;
  FitButtonPicture(drawing.format, buttonPicture, look, face);
  // Each button is half of the face. When the picture could not be fitted, both sizes are 0, no
  // button is drawn and ButtonRect returns an empty rectangle.
  buttonWidth_ = face.width() / 2;
  buttonHeight_ = face.height();
  if (!Compose(drawing, face, look, texts)) {
    Release();
    return false;
  }
  const int room = look.screenHeight - look.top;
  // A page that fits below look.top is fixed there, with no scrolling and no thumb.
  if (page_.height() <= room) {
    motion_.Fix(look.top);
    thumb_ = 0;
    return true;
  }
  // Example: screen 480, top 40, page 1000 gives eighth 60, minimum −580, allowance 100 and
  // lowLimit −680. Room is 440, so the thumb is 440 × 440 / 680 = 284. The product is taken in 64
  // bits so that tall screens cannot overflow it.
  const int eighth = look.screenHeight / 8;
  const int minimum = look.screenHeight - eighth - page_.height();
  const int allowance = look.top + eighth;
  const int lowLimit = minimum - allowance;
  motion_.SetRange(minimum, look.top, lowLimit, allowance);
  motion_.SetOffset(look.top);
  thumb_ = static_cast<int>(std::min<int64_t>(int64_t{room} * room / std::max(-lowLimit, 1), room));
  return true;
}

bool NoticePanel::Compose(TextDrawing& drawing, const Surface& face, const NoticeLook& look,
                          const NoticeTexts& texts) {
  const PixelFormat& format = drawing.format;
  const int b = look.bodyHeight;
  // The texts start at margin / 2, so wrapping at screenWidth − margin leaves equal margins at
  // both sides.
  const int width = std::max(look.screenWidth - look.margin, 1);
  const Font body{b, kRegular}, heading{b, kBold}, title{look.titleHeight, kBold};
  Surface body1, body2;
  Render(drawing, body1, body, look.text, texts.body1, DT_WORDBREAK, width, look.background);
  Render(drawing, body2, body, look.text, texts.body2, DT_WORDBREAK, width, look.background);

  // The headings, the title's offset and the gaps after each part are counted as kPageGapLines
  // body lines.
  const int height = buttonHeight_ + kPageGapLines * b + body1.height() + body2.height() + look.titleHeight;
  if (look.screenWidth <= 0 || !page_.Reshape(look.screenWidth, height, false)) return false;
  // The page is filled with the background first, because every text is rendered on that colour
  // and blitted keyed onto it.
  std::fill(page_.pixels().begin(), page_.pixels().end(), PixelOf(format, look.background));

  Surface text;
  if (Render(drawing, text, title, look.heading, texts.title, DT_SINGLELINE, 0, look.background))
    Place(drawing, page_, text, (look.screenWidth - text.width()) / 2, b / 2);

  buttonY_ = look.titleHeight + b * 3 / 2;
  leftButtonX_ = look.margin / 2;
  rightButtonX_ = look.screenWidth - buttonWidth_ - look.margin / 2;
  if (buttonWidth_ > 0) {
    // Labels are rendered on the colour at the middle of the first button's face, in a text colour
    // ReadableOn picks for it.
    const ColourRef faceColour = ColourOfPixel(format, face.Row(buttonHeight_ / 2)[buttonWidth_ / 2]);
    const ColourRef labelColour = ReadableOn(look.text, faceColour);
    for (const auto& [x, label] : {std::pair{leftButtonX_, texts.leftLabel}, std::pair{rightButtonX_, texts.rightLabel}}) {
      // Both buttons are copied from the face's left half (source x 0), only their x differs.
      BlitToSurface(format, page_, face, x, buttonY_, buttonWidth_, buttonHeight_, 0, 0, BLIT_BLEND, kOpaque);
      // A label that fails to render leaves its button drawn without text.
      if (!Render(drawing, text, title, labelColour, label, DT_SINGLELINE, 0, faceColour)) continue;
      BlitToSurface(format, page_, text, x + (buttonWidth_ - text.width()) / 2, buttonY_ + (buttonHeight_ - text.height()) / 2,
                    0, 0, 0, 0, BLIT_KEY, kOpaque);
    }
  }

  int y = buttonY_ + buttonHeight_ + b;
  const int x = look.margin / 2;
  for (const auto& [name, section] : {std::pair{texts.heading1, &body1}, std::pair{texts.heading2, &body2}}) {
    Render(drawing, text, heading, look.heading, platform::text::ToUpper(name), DT_SINGLELINE, 0, look.background);
    y += Place(drawing, page_, text, x, y);
    // An empty section still adds the gap b after it.
    y += Place(drawing, page_, *section, x, y) + b;
  }
  return true;
}

void NoticePanel::SetIndicator(int left, int right, uint16_t colour) {
  indicatorLeft_ = left;
  indicatorRight_ = right;
  indicatorColour_ = colour;
}

void NoticePanel::Release() {
  page_.Release(true);
  buttonWidth_ = buttonHeight_ = 0;
  motion_.Fix(0);
  thumb_ = 0;
  dragging_ = false;
  movedSinceDraw_ = false;
  pressed_ = glowing_ = NoticeButton::None;
  glow_.Stop();
  indicator_.Hide();
}

ScreenRect NoticePanel::ButtonRect(NoticeButton button) const {
  if (button == NoticeButton::None || buttonWidth_ <= 0) return {};
  const int x = button == NoticeButton::Left ? leftButtonX_ : rightButtonX_;
  // Button rectangles move with the scroll offset, since the buttons lie on the scrolling page.
  const int y = motion_.offset() + buttonY_;
  return {x, y, x + buttonWidth_, y + buttonHeight_};
}

NoticeButton NoticePanel::ButtonAt(int x, int y) const {
  // The page's buttons show only below the top bar.
  if (y < look_.top) return NoticeButton::None;
  for (NoticeButton button : {NoticeButton::Left, NoticeButton::Right})
    if (ButtonRect(button).Contains(x, y)) return button;
  return NoticeButton::None;
}

// ---- The finger ----

void NoticePanel::TouchDown(int x, int y, uint32_t now) {
  pressed_ = NoticeButton::None;
  dragging_ = false;
  // Before Build, or outside touchArea_, a touch is ignored and leaves nothing pressed or
  // dragging.
  if (!built() || !touchArea_.Contains(x, y)) return;
  pressed_ = ButtonAt(x, y);
  // A press on a button starts the glow but not a drag, so the page does not move while a button
  // is held.
  if (pressed_ != NoticeButton::None) {
    glowing_ = pressed_;
    glow_.Start();
    return;
  }
  motion_.Press();
  dragging_ = true;
  lastY_ = y;
  lastMove_ = now;
}

void NoticePanel::TouchMove(int, int y, uint32_t now) {
  if (!dragging_) return;
  const int before = motion_.offset();
  // Moving the finger up gives a positive delta; the weight is the milliseconds since the previous
  // move.
  motion_.Drag(lastY_ - y, static_cast<int>(now - lastMove_));
  // The flag stays set until Draw clears it, so a move between frames is not lost.
  movedSinceDraw_ = movedSinceDraw_ || motion_.offset() != before;
  lastY_ = y;
  lastMove_ = now;
}

NoticeButton NoticePanel::TouchUp(int x, int y, uint32_t now) {
  const NoticeButton pressed = pressed_;
  pressed_ = NoticeButton::None;
  if (dragging_) {
    dragging_ = false;
    // A finger that rested before lifting leaves the page where it is.
    motion_.Release(now - lastMove_ > kFlickPauseMs);
  }
  // A drag that started off the buttons leaves nothing pressed, so it never reports a button.
  return pressed != NoticeButton::None && ButtonAt(x, y) == pressed ? pressed : NoticeButton::None;
}

void NoticePanel::Tick() {
  // The visible height under the top bar, at least 1, is what motion_.Tick works against.
  const int room = std::max(look_.screenHeight - look_.top, 1);
  movedSinceDraw_ = motion_.Tick(room) || movedSinceDraw_;
}

bool NoticePanel::Moving() const {
  return motion_.Gliding() || movedSinceDraw_ || glow_.Active() || indicator_.Visible();
}

// ---- Drawing ----

void NoticePanel::Draw(Display& display, const Surface* glow) {
  if (!built()) return;
  const int width = look_.screenWidth, height = look_.screenHeight, top = look_.top;
  const int offset = motion_.offset();
  // Page rows above the top bar are skipped. Example: top 40 and offset −100 skip 140 rows and
  // draw the page from its row 140 at y 40.
  const int skipped = std::max(top - offset, 0);
  const int y = offset + skipped;
  if (y < height && skipped < page_.height()) Blit(display, page_, 0, y, width, height - y, 0, skipped, SRCCOPY, kOpaque);
  const uint16_t background = PixelOf(display.pixelFormat(), look_.background);
  // While the page is pulled below the top bar, the strip between the bar and the page's top is
  // filled with the background.
  if (offset > top) FillColourRect(display, background, 0, top, width, offset, kOpaque);
  const int end = offset + page_.height();
  // When the page ends above the screen's bottom, the rest is filled, but never above the top bar.
  if (end < height) FillColourRect(display, background, 0, std::max(end, top), width, height, kOpaque);
  if (glow_.Active()) {
    const ScreenRect rect = ButtonRect(glowing_);
    if (glow != nullptr) glow_.Draw(display, *glow, rect.left, rect.top, rect.width(), rect.height(), kOpaque);
    glow_.Tick();
  }
  DrawIndicator(display);
  // Cleared after the indicator has seen it, so each movement reaches the indicator once.
  movedSinceDraw_ = false;
}

void NoticePanel::DrawIndicator(Display& display) {
  // A page that does not scroll draws no indicator at all.
  if (!motion_.scrolls()) return;
  indicator_.Advance(movedSinceDraw_);
  const int top = look_.top;
  const int64_t room = look_.screenHeight - top;
  // The thumb follows how far the page's top is scrolled above the bar, scaled by room / page
  // height. Example: top 40, room 440, page 1000 and offset −560 give 40 + 264 = 304.
  const int thumbTop = top - static_cast<int>(int64_t{motion_.offset() - top} * room / page_.height());
  indicator_.Draw(display, indicatorLeft_, indicatorRight_, thumbTop, thumb_, indicatorColour_);
}

}  // namespace mivo
