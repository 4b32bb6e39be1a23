/*
 * Composes a column of menu buttons into one band surface and draws it. Build sizes the buttons to
 * the room and to the skin's button picture, reshapes the band and hands it to Compose, which
 * paints the gradient, each button, its picture and its caption. Press and Choose share marked_:
 * Press marks the entry under the finger, and Choose returns it only when the release lands on the
 * same entry. The glow keeps its own entry index, so it outlives the cleared mark.
 */
#include "ui/Menu.h"

#include <algorithm>

#include "pixels/Blit.h"
#include "pixels/Scale.h"

namespace mivo {

namespace {

constexpr ColourRef kCaptionColour = 0x00FFFFFF;
// The entry's picture takes this share of the button's height.
constexpr int kPictureShareNumerator = 3;
constexpr int kPictureShareDenominator = 5;

// The band's rows: the gradient stretched to the band's height, each row one colour.
void FillBand(const PixelFormat& format, Surface& band, const Surface* strip) {
  Surface column;
  // The strip is scaled to one pixel wide and as tall as the band, and each band row is filled
  // with that row's pixel; with no strip, or when scaling fails, every row gets pixel value 0.
  const bool stretched = strip && strip->HasPixels() && Scale(format, column, *strip, 1, band.height(), true, false);
  for (int y = 0; y < band.height(); ++y) {
    const uint16_t colour = stretched ? column.Row(y)[0] : 0;
    std::fill_n(band.Row(y), band.width(), colour);
  }
}

}  // namespace

bool Menu::Build(TextDrawing& drawing, PictureContext& pictures, const SkinFolder& folder, const MenuLook& look,
                 std::span<const MenuEntry> entries) {
  Release();
  count_ = static_cast<int>(entries.size());
  gap_ = std::max(look.itemGap, 0);
  // Release has already emptied the band, so a false return leaves built() false.
  if (count_ == 0 || look.screenWidth <= 0) return false;
  // A screen too low for the buttons at their size gets smaller buttons, never a menu under the top
  // bar.
  const int room = look.bottom - look.topLimit - (count_ + 2) * gap_;
  const int itemHeight = std::max(std::min(look.itemHeight, room / count_), 1);
  const int widest = std::max(look.screenWidth - 4 * gap_, 1);
  Surface face;
  // An empty face makes the buttons widest × itemHeight, and Compose then draws no button picture
  // over the gradient.
  if (!look.button || !ShrinkInside(drawing.format, face, *look.button, widest, itemHeight)) face.MarkEmpty();
  buttonWidth_ = face.HasPixels() ? face.width() : widest;
  buttonHeight_ = face.HasPixels() ? face.height() : itemHeight;
  buttonX_ = (look.screenWidth - buttonWidth_) / 2;
  // The band's height follows the shrunk face, which may be lower than itemHeight, so the band
  // rises only as far as the buttons need.
  const int height = count_ * (buttonHeight_ + gap_) + 2 * gap_;
  top_ = look.bottom - height;
  if (!band_.Reshape(look.screenWidth, height, false)) {
    Release();
    return false;
  }
  return Compose(drawing, pictures, folder, look, entries, face);
}

bool Menu::Compose(TextDrawing& drawing, PictureContext& pictures, const SkinFolder& folder, const MenuLook& look,
                   std::span<const MenuEntry> entries, const Surface& face) {
  const PixelFormat& format = drawing.format;
  FillBand(format, band_, look.strip);
  // Example: a 50-pixel button gives a 30-pixel picture square and a 12-pixel inset.
  const int side = buttonHeight_ * kPictureShareNumerator / kPictureShareDenominator;
  const int inset = buttonHeight_ / 4;
  Surface picture, caption;
  for (int i = 0; i < count_; ++i) {
    // EntryRect works in screen coordinates; subtracting top_ turns it into a row of the band.
    const int y = EntryRect(i).top - top_;
    if (face.HasPixels()) BlitToSurface(format, band_, face, buttonX_, y, 0, 0, 0, 0, BLIT_BLEND, kOpaque);
    // The colour behind the caption is the face's centre pixel, or the gradient at the button's
    // centre when there is no face. The caption is rendered on that colour and blitted keyed, so
    // its background drops out.
    const uint16_t under = face.HasPixels() ? face.Row(face.height() / 2)[face.width() / 2]
                                            : band_.Row(y + buttonHeight_ / 2)[buttonX_];
    const ColourRef faceColour = ColourOfPixel(format, under);
    int x = buttonX_ + inset;
    const MenuEntry& entry = entries[static_cast<size_t>(i)];
    if (side > 0 && folder.Load(pictures, picture, entry.picture, kFitInside, side, side)) {
      BlitToSurface(format, band_, picture, x, y + (buttonHeight_ - picture.height()) / 2, 0, 0, 0, 0, BLIT_BLEND,
                    kOpaque);
      // x moves past the picture only when one loaded, so an entry without a picture has its
      // caption start at the inset.
      x += picture.width() + inset;
    }
    // The caption gets whatever is left before the right inset; when nothing is left it is
    // skipped.
    const int width = buttonX_ + buttonWidth_ - inset - x;
    if (width > 0 && RenderTextWithFont(drawing, caption, look.font, ReadableOn(kCaptionColour, faceColour),
                                        entry.caption, DT_SINGLELINE | DT_WORD_ELLIPSIS, width, buttonHeight_, 0,
                                        faceColour, false, 0)) {
      BlitToSurface(format, band_, caption, x, y + (buttonHeight_ - caption.height()) / 2, 0, 0, 0, 0, BLIT_KEY,
                    kOpaque);
    }
  }
  return true;
}

void Menu::Release() {
  band_.Release(true);
  count_ = 0;
  marked_ = glowing_ = -1;
  glow_.Stop();
}

ScreenRect Menu::EntryRect(int entry) const {
  if (entry < 0 || entry >= count_) return {};
  // Example: gap 8 and buttons 50 high put entry 0 at top_ + 12 and entry 1 at top_ + 70.
  const int y = top_ + gap_ * 3 / 2 + entry * (buttonHeight_ + gap_);
  return {buttonX_, y, buttonX_ + buttonWidth_, y + buttonHeight_};
}

int Menu::EntryAt(int x, int y) const {
  for (int i = 0; i < count_; ++i)
    if (EntryRect(i).Contains(x, y)) return i;
  return -1;
}

bool Menu::Press(int x, int y) {
  marked_ = -1;
  // A press outside the band returns false; a press on the band but between buttons returns true
  // with nothing marked, so the menu still takes it.
  if (!built() || y < top_ || y >= top_ + band_.height()) return false;
  marked_ = EntryAt(x, y);
  if (marked_ >= 0) {
    // glowing_ is kept apart from marked_ so the glow goes on after Choose clears the mark.
    glowing_ = marked_;
    glow_.Start();
  }
  return true;
}

int Menu::Choose(int x, int y) {
  const int marked = marked_;
  marked_ = -1;
  return marked >= 0 && EntryAt(x, y) == marked ? marked : -1;
}

void Menu::Draw(Display& display, const Surface* glow) {
  if (!built()) return;
  Blit(display, band_, 0, top_, 0, 0, 0, 0, SRCCOPY, kOpaque);
  if (!glow_.Active()) return;
  const ScreenRect rect = EntryRect(glowing_);
  // The glow advances only on frames that draw it; with no glow picture it still ticks, so it ends
  // on time.
  if (glow != nullptr) glow_.Draw(display, *glow, rect.left, rect.top, rect.width(), rect.height(), kOpaque);
  glow_.Tick();
}

}  // namespace mivo
