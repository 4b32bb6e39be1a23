// The notice panel: a page as wide as the screen with a title, a row of two buttons and two headed
// text sections, shown below the top bar. The About screen is one.
//
// The page is composed once (Build) into one surface; drawing copies the part that shows at the
// current offset (the y of the page's top on the screen). A page taller than the room below the top
// bar scrolls: it rests between minimumOffset() and the top, a finger may pull it an eighth of the
// screen (plus the top bar) beyond either end, a flick glides it on (160 ms of the finger's speed a
// tick, 0.9 less each tick, at most a screen's room a step), and it springs back to the end it left.
// A fading indicator at the right shows where the page stands. A page that fits does not scroll and
// shows no indicator.
//
// A touch on a button marks it (with the press glow); the release reports that button only when it
// lies on the same button. A touch elsewhere on the panel drags the page.
#pragma once

#include <cstdint>
#include <string_view>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/PressGlow.h"
#include "ui/ScreenRect.h"
#include "ui/ScrollIndicator.h"
#include "ui/ScrollMotion.h"
#include "ui/Text.h"

namespace mivo {

enum class NoticeButton : uint8_t { None = 0, Left = 1, Right = 2 };

// Sizes and colours of a notice.
struct NoticeLook {
  int screenWidth = 0;
  int screenHeight = 0;
  int top = 0;          // the page's top when it rests at the start (the top bar's height)
  int margin = 0;       // the sections are screenWidth − margin wide, margin / 2 from each side
  int bodyHeight = 0;   // the font height of the sections and their headings
  int titleHeight = 0;  // the font height of the title and the button labels
  ColourRef text = 0;
  ColourRef heading = 0;
  ColourRef background = 0x00FFFFFF;
};

struct NoticeTexts {
  std::u16string_view title;
  std::u16string_view heading1, body1;
  std::u16string_view heading2, body2;
  std::u16string_view leftLabel, rightLabel;
};

inline constexpr int kNoticeGlideMs = 160;
inline constexpr double kNoticeGlideDecay = 0.9;

class NoticePanel {
 public:
  // BuildNotice: composes the page. buttonPicture holds two buttons side by side (each half its
  // width); both buttons of the page are its left half, shrunk when two would not fit the screen.
  // False when the page cannot be made (no memory); the panel is then empty.
  bool Build(TextDrawing& drawing, const Surface& buttonPicture, const NoticeLook& look, const NoticeTexts& texts);
  // The scroll indicator's x range and colour.
  void SetIndicator(int left, int right, uint16_t colour);
  // Where the panel takes touches (outside it a touch does nothing).
  void SetTouchArea(const ScreenRect& area) { touchArea_ = area; }
  // Gives the page's memory back.
  void Release();
  bool built() const { return page_.HasPixels(); }

  // DrawNotice: the visible part of the page, the background colour where the page does not reach,
  // the pressed button's glow and the indicator.
  void Draw(Display& display, const Surface* glow);

  void TouchDown(int x, int y, uint32_t now);
  void TouchMove(int x, int y, uint32_t now);
  // The button the finger was lifted from, when it is the one it pressed; else None.
  NoticeButton TouchUp(int x, int y, uint32_t now);
  // NoticeTick: a step of the glide (the redraw timer).
  void Tick();
  // The page glides or springs back, the finger drags it, a glow or the indicator fades.
  bool Moving() const;

  int pageHeight() const { return page_.height(); }
  int offset() const { return motion_.offset(); }
  bool scrolls() const { return motion_.scrolls(); }
  int minimumOffset() const { return motion_.minimum(); }
  int lowLimit() const { return motion_.lowLimit(); }
  int highLimit() const { return motion_.highLimit(); }
  int thumbLength() const { return thumb_; }
  int indicatorLevel() const { return indicator_.level(); }
  NoticeButton pressed() const { return pressed_; }
  // A button's rectangle on the screen at the current offset.
  ScreenRect ButtonRect(NoticeButton button) const;

 private:
  bool Compose(TextDrawing& drawing, const Surface& face, const NoticeLook& look, const NoticeTexts& texts);
  NoticeButton ButtonAt(int x, int y) const;
  void DrawIndicator(Display& display);

  NoticeLook look_;
  Surface page_;
  int buttonWidth_ = 0;
  int buttonHeight_ = 0;
  int buttonY_ = 0;  // on the page
  int leftButtonX_ = 0, rightButtonX_ = 0;
  ScreenRect touchArea_;
  ScrollMotion motion_{kNoticeGlideMs, kNoticeGlideDecay};
  int lastY_ = 0;
  uint32_t lastMove_ = 0;
  bool dragging_ = false;
  bool movedSinceDraw_ = false;
  NoticeButton pressed_ = NoticeButton::None;
  PressGlow glow_;
  NoticeButton glowing_ = NoticeButton::None;
  int indicatorLeft_ = 0, indicatorRight_ = 0;
  uint16_t indicatorColour_ = 0;
  ScrollIndicator indicator_;
  int thumb_ = 0;
};

}  // namespace mivo
