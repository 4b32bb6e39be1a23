// The header bar at the top of the list screens: a title between an optional left and right button
// over the top-bar gradient. A title wider than the room between the buttons scrolls as a marquee
// (waiting 35 frames at its start, a second copy following a fifth of the room behind); one that fits
// is centred, moved right past the left button or left before the right button when it would touch
// them.
//
// Buttons are whole pictures (MakeCaptionButton makes one from a caption); a pressed button wears the
// fading glow. Tick advances the marquee and the glows once a frame; Moving says whether it has to.
#pragma once

#include <cstdint>
#include <string_view>

#include "pixels/Display.h"
#include "pixels/Surface.h"
#include "ui/Marquee.h"
#include "ui/PressGlow.h"
#include "ui/Text.h"

namespace mivo {

enum class HeaderButton : uint8_t { None = 0, Left = 1, Right = 2 };

class HeaderBar {
 public:
  // background: the top-bar strip, one pixel wide, stretched across the bar. glow: drawn over a
  // pressed button, fading. edge: drawn under the bar (may be empty).
  void Build(int x, int y, int width, int height, int margin, int alpha, const Surface* background,
             const Surface* glow, int unit);
  // The title text; the marquee starts again from its start.
  void SetHeaderTitle(TextDrawing& drawing, std::u16string_view text, const Font& font, ColourRef colour,
                      ColourRef background, uint32_t now);
  // A button picture (null: no button). The title is placed again around the buttons.
  void SetButtons(const Surface* left, const Surface* right);

  // The button under (x, y), or None.
  HeaderButton HitButton(int x, int y) const;
  // A press on a button marks it (and starts its glow); true when one was hit.
  bool Press(int x, int y);
  // The marked button when the release lies on it; the mark is cleared either way.
  HeaderButton Release(int x, int y);

  // One frame of the marquee and the glows.
  void Tick(uint32_t now);
  bool Moving() const;
  void DrawHeader(Display& display) const;

  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int bottom() const { return y_ + height_; }
  // Where the title stands (its left end) and whether it scrolls.
  int titleX() const { return titleX_; }
  bool titleScrolls() const { return scrolls_; }
  const Surface& title() const { return title_; }

 private:
  struct Button {
    const Surface* picture = nullptr;
    int x = 0;
    int y = 0;
    PressGlow glow;
  };
  void Place();
  bool Has(const Button& button) const { return button.picture && button.picture->HasPixels(); }
  bool Inside(const Button& button, int px, int py) const;
  void DrawButton(Display& display, const Button& button) const;

  int x_ = 0, y_ = 0, width_ = 0, height_ = 0, margin_ = 0, alpha_ = 32, unit_ = 1;
  const Surface* background_ = nullptr;
  const Surface* glow_ = nullptr;
  Button left_, right_;
  HeaderButton marked_ = HeaderButton::None;

  Surface title_;
  int titleX_ = 0;
  int titleY_ = 0;
  // The room for the title between the buttons.
  int areaLeft_ = 0, areaRight_ = 0;
  bool scrolls_ = false;
  Marquee marquee_;
};

// A button picture made of `face` stretched to fit the caption (rendered in white bold, centred,
// `height` high); with `arrow` the back arrow is drawn at its left end.
bool MakeCaptionButton(TextDrawing& drawing, Surface& button, const Surface& face, const Surface* arrow,
                       std::u16string_view caption, const Font& font, int height);

}  // namespace mivo
