/*
 * A scrolling list of rows drawn under the header bar. Each normal row's key, text and detail live
 * as offsets into one shared string, and Rebuild puts the special rows (button, all songs, a
 * shuffle, On-The-Go, add all songs) in front of them, sizes the row flags and the slot ring, and
 * sets the scroll range and the indicator. Rows, flags and the ring only agree after Rebuild, so
 * rows are added first, then Rebuild runs, then SetRowFlags and Draw. Draw renders only the rows
 * in view into a ring of cached slots and blits them. TouchDown, TouchMove and TouchUp turn a
 * finger into a tapped key, while Fling, Wheel and Tick move the offset.
 */
#include "ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "pixels/Blit.h"
#include "pixels/Fills.h"

namespace mivo {

namespace {

// The header strip that scrolls back to the top ends this far short of the list's right edge,
// where the header's right button is.
constexpr int kHeaderStripRightGap = 60;
// Special rows are drawn with a larger, bolder font.
constexpr int kSpecialFontWeight = 600;
// Strength of the colour laid over a pressed row or a pressed half of the button row.
constexpr int kHighlightAlpha = 18;
constexpr int kGreyedAlpha = 16;

// Zero for a missing or empty picture, so an absent icon takes no width in textWidthFor.
int Width(const Surface* surface) { return surface && surface->HasPixels() ? surface->width() : 0; }

}  // namespace

// Any key that is not a special row key, including every normal row's key, is Normal.
RowKind KindOfRowKey(std::u16string_view key) {
  if (key == kRowSongShuffle) return RowKind::SongShuffle;
  if (key == kRowAlbumShuffle) return RowKind::AlbumShuffle;
  if (key == kRowAllSongs || key == kRowAddAllSongs) return RowKind::AllSongs;
  if (key == kRowOnTheGo) return RowKind::OnTheGo;
  if (key == kRowButton) return RowKind::Button;
  return RowKind::Normal;
}

// ---- Showing ----

void ListView::Setup(int headerHeight, int width, int rowHeight, int rightMargin, int textLeft, int top,
                     uint16_t separatorColour, uint16_t highlightColour) {
  // Setup resets the special rows and the press but keeps the normal rows.
  headerHeight_ = headerHeight;
  width_ = width;
  // At least 1, so the divisions by the row height in RowAt, FirstVisibleRow and the ring size
  // never divide by zero.
  rowHeight_ = std::max(rowHeight, 1);
  rightMargin_ = rightMargin;
  textLeft_ = textLeft;
  textWidth_ = std::max(width - rightMargin - textLeft, 1);
  top_ = top;
  separatorColour_ = separatorColour;
  highlightColour_ = highlightColour;
  // A quarter row of finger travel still counts as a tap: a 60 px row gives 15 px.
  tapSlop_ = rowHeight_ / 4;
  wantButton_ = false;
  allSongsText_.clear();
  shuffleText_.clear();
  onTheGoText_.clear();
  addAllSongsText_.clear();
  shuffleKind_ = 0;
  pressedRow_ = -1;
  pressedButton_ = -1;
  motion_.Reset();
}

void ListView::SetFonts(const ListLook& look) { look_ = look; }

void ListView::SetIndicator(int left, int right, uint16_t colour) {
  indicatorLeft_ = left;
  indicatorRight_ = right;
  indicatorColour_ = colour;
}

void ListView::SetViewport(int left, int top, int right, int bottom) {
  viewLeft_ = left;
  viewTop_ = top;
  viewRight_ = right;
  viewBottom_ = bottom;
  viewHeight_ = std::max(bottom - top, 0);
  // One ring slot per row that fits, plus two for the rows cut at the top and bottom, but no more
  // than there are rows: a 400 px view with 60 px rows gives 6 + 2 = 8.
  ringSize_ = std::min(viewHeight_ / rowHeight_ + 2, rowCount());
}

void ListView::SetPictures(const ListPictures& pictures, RowPictures* rowPictures) {
  pictures_ = pictures;
  rowPictures_ = rowPictures;
}

// ---- Rows ----

void ListView::Clear() {
  // Every slot is marked empty, so the next Draw renders again, and the offset returns to the top.
  rows_.clear();
  rowTexts_.clear();
  specials_.clear();
  flags_.clear();
  wantButton_ = false;
  allSongsText_.clear();
  shuffleText_.clear();
  onTheGoText_.clear();
  addAllSongsText_.clear();
  shuffleKind_ = 0;
  currentRow_ = -1;
  pressedRow_ = -1;
  motion_.Fix(0);
  for (Slot& slot : ring_) slot.row = -1;
}

// characters is the total length of all keys, texts and details to come.
void ListView::ReserveRows(size_t rows, size_t characters) {
  rows_.reserve(rows);
  rowTexts_.reserve(characters);
}

// The row keeps offsets only: the key is [key, keyEnd), the text [text, detail), the detail
// [detail, end).
void ListView::AddRow(std::u16string_view key, std::u16string_view text, std::u16string_view detail) {
  RowTexts& added = rows_.emplace_back();
  added.key = rowTexts_.size();
  rowTexts_.append(key);
  added.keyEnd = rowTexts_.size();
  // A text that is the end of the key (a song shown by its file name) is not stored twice.
  if (!text.empty() && !std::less<>{}(text.data(), key.data()) && text.data() + text.size() == key.data() + key.size()) {
    added.text = rowTexts_.size() - text.size();
    added.detail = rowTexts_.size();
  } else {
    added.text = rowTexts_.size();
    rowTexts_.append(text);
    added.detail = rowTexts_.size();
  }
  rowTexts_.append(detail);
  added.end = rowTexts_.size();
}

void ListView::AddButtonRow() { wantButton_ = true; }

// Kind 1 adds the song shuffle row and 2 the album shuffle row; the row appears only at the next
// Rebuild.
void ListView::AddShuffleRow(std::u16string text, int kind) {
  shuffleText_ = std::move(text);
  shuffleKind_ = kind;
}

void ListView::AddAllSongsRow(std::u16string text) { allSongsText_ = std::move(text); }
void ListView::AddOnTheGoRow(std::u16string text) { onTheGoText_ = std::move(text); }
void ListView::AddAddAllSongsRow(std::u16string text) { addAllSongsText_ = std::move(text); }

// Only the first normal row whose key starts with the prefix is removed. Its index counts the
// special rows: with 2 specials, normal row 3 is row 5, so a current row 7 becomes 6 and a current
// row 5 is cleared.
bool ListView::RemoveRow(std::u16string_view keyPrefix) {
  if (keyPrefix.size() < 2) return false;
  auto it = std::find_if(rows_.begin(), rows_.end(), [this, keyPrefix](const RowTexts& texts) {
    return std::u16string_view(rowTexts_).substr(texts.key, texts.keyEnd - texts.key).starts_with(keyPrefix);
  });
  if (it == rows_.end()) return false;
  const int index = specialRowCount() + static_cast<int>(it - rows_.begin());
  rows_.erase(it);
  if (currentRow_ == index) currentRow_ = -1;
  else if (currentRow_ > index) --currentRow_;
  return true;
}

// Rows below the special count are the special rows in Rebuild's order; they never have a detail.
ListRow ListView::row(int index) const {
  const int specials = specialRowCount();
  if (index >= specials) return normalRow(index - specials);
  const SpecialRow& special = specials_[static_cast<size_t>(index)];
  return ListRow{special.key, special.text, {}};
}

// Only the normal rows' keys, in order, as copies that outlive later changes to the rows.
std::vector<std::u16string> ListView::NormalRowKeys() const {
  std::vector<std::u16string> keys;
  keys.reserve(rows_.size());
  for (int i = 0; i < normalRowCount(); ++i) keys.emplace_back(normalRow(i).key);
  return keys;
}

// The views point into rowTexts_ and hold only until the next AddRow or Clear.
ListRow ListView::normalRow(int index) const {
  const RowTexts& at = rows_[static_cast<size_t>(index)];
  const std::u16string_view texts(rowTexts_);
  return ListRow{texts.substr(at.key, at.keyEnd - at.key), texts.substr(at.text, at.detail - at.text),
                 texts.substr(at.detail, at.end - at.detail)};
}

// The first row with the key wins. Unless keepPosition is set, a scrolling list shifts just enough
// to show the row whole: with top 100, offset -300 and 60 px rows, row 2 starts at -80, so the
// offset grows by 180 to -120.
int ListView::FindRow(std::u16string_view key, bool keepPosition) {
  int found = -1;
  for (int i = 0; i < rowCount() && found < 0; ++i)
    if (row(i).key == key) found = i;
  if (found < 0 || keepPosition || !motion_.scrolls()) return found;
  int offset = motion_.offset();
  const int rowTop = top_ + offset + found * rowHeight_;
  if (rowTop < viewTop_) offset += viewTop_ - rowTop;
  if (rowTop + rowHeight_ > viewBottom_) offset -= rowTop + rowHeight_ - viewBottom_;
  motion_.SetOffset(offset);
  return found;
}

void ListView::Rebuild(bool withPictures) {
  // Special rows are made here in a fixed order: button, all songs, song or album shuffle,
  // On-The-Go, add all songs.
  specials_.clear();
  if (wantButton_) specials_.push_back(SpecialRow{kRowButton, {}});
  if (!allSongsText_.empty()) specials_.push_back(SpecialRow{kRowAllSongs, allSongsText_});
  if (shuffleKind_ == 1) specials_.push_back(SpecialRow{kRowSongShuffle, shuffleText_});
  if (shuffleKind_ == 2) specials_.push_back(SpecialRow{kRowAlbumShuffle, shuffleText_});
  if (!onTheGoText_.empty()) specials_.push_back(SpecialRow{kRowOnTheGo, onTheGoText_});
  if (!addAllSongsText_.empty()) specials_.push_back(SpecialRow{kRowAddAllSongs, addAllSongsText_});

  const int count = rowCount();
  // Every flag returns to 0, so SetRowFlags only holds when it is called after Rebuild.
  flags_.assign(static_cast<size_t>(count), 0);
  withPictures_ = withPictures;
  ringSize_ = std::min(viewHeight_ / rowHeight_ + 2, count);
  // The ring grows but never shrinks, and every slot is invalidated so all rows render again.
  if (static_cast<int>(ring_.size()) < ringSize_) ring_.resize(static_cast<size_t>(ringSize_));
  for (Slot& slot : ring_) slot.row = -1;

  const int64_t content = int64_t{count} * rowHeight_;
  // The indicator shows once the rows fill the view plus one: 7 rows for a 400 px view of 60 px
  // rows.
  indicatorEnabled_ = count >= viewHeight_ / rowHeight_ + 1;
  // Thumb length is view² over the content height, but at least half a row: 400·400/1200 gives
  // 133.
  thumbLength_ = indicatorEnabled_ && content > 0
                     ? std::max<int>(rowHeight_ / 2, static_cast<int>(int64_t{viewHeight_} * viewHeight_ / content))
                     : 0;
  if (!indicatorEnabled_) indicator_.Hide();
  if (content < viewHeight_) {
    motion_.Fix(0);
  } else {
    const int overscroll = viewHeight_ / 4;
    // The last row can rise until a quarter of the view is left empty below it, with another
    // quarter view of overscroll past each end: view 400, content 1200 gives minimum -900 and
    // limits -1000 and 100.
    const int minimum = static_cast<int>(viewHeight_ - viewHeight_ / 4 - content);
    motion_.SetRange(minimum, 0, minimum - overscroll, overscroll);
  }
  // A current row that no longer exists is dropped.
  if (currentRow_ >= count) currentRow_ = -1;
  pressedRow_ = -1;
}

// Rows outside the flag array, such as rows added since Rebuild, report no flags.
uint8_t ListView::FlagsOf(int row) const {
  return row >= 0 && row < static_cast<int>(flags_.size()) ? flags_[static_cast<size_t>(row)] : 0;
}

void ListView::SetRowFlags(int row, uint8_t flags) {
  if (row >= 0 && row < static_cast<int>(flags_.size())) flags_[static_cast<size_t>(row)] = flags;
}

// ---- Motion ----

bool ListView::Moving() const {
  // Callers keep drawing while this holds, which includes the time the indicator is still shown
  // after motion stops.
  return motion_.Gliding() || movedSinceDraw_ || (indicatorEnabled_ && indicator_.Visible());
}

bool ListView::Fling(int step) {
  const int before = motion_.offset();
  const bool inRange = motion_.Fling(step);
  // The move is remembered until Draw, so a fling between frames still counts as motion.
  movedSinceDraw_ = movedSinceDraw_ || motion_.offset() != before;
  return inRange;
}

bool ListView::Wheel(int x, int y, double notches) {
  if (motion_.fingerDown() || !motion_.scrolls() || x < viewLeft_ || x >= viewRight_ || y < viewTop_ ||
      y >= viewBottom_)
    return false;
  // A glide's steps add up to 1 / (1 - decay) times its first, so this first step carries the list
  // the notches' distance; towards the top is a drag downwards, a negative one.
  motion_.GlideBy(-notches * kWheelRows * rowHeight_ * (1 - kListGlideDecay));
  return true;
}

// A step that moves nothing keeps a move already recorded since the last draw.
void ListView::Tick() { movedSinceDraw_ = motion_.Tick(0) || movedSinceDraw_; }

// ---- The finger ----

// Rows with pictures end here: right of it is only the scroll indicator's strip, which a press does
// not count for.
int ListView::PictureEdge() const { return width_ - rightMargin_; }

// Maps a screen y to a full row index (specials included); -1 outside the view, above the first
// row or past the last. With top 100, offset -130 and 60 px rows, y 200 is row 3.
int ListView::RowAt(int y) const {
  if (y < viewTop_ || y >= viewBottom_) return -1;
  const int inList = y - top_ - motion_.offset();
  if (inList < 0) return -1;
  const int index = inList / rowHeight_;
  return index < rowCount() ? index : -1;
}

bool ListView::TouchDown(int x, int y, uint32_t now) {
  // A press on the header, left of the right button's gap, scrolls back to the top and is taken.
  if (x >= viewLeft_ && x < width_ - kHeaderStripRightGap && y >= 0 && y < headerHeight_) {
    motion_.Reset();
    if (motion_.offset() < 0 && motion_.scrolls()) {
      // A list scrolled further than viewBottom_ is first brought within that distance of the top,
      // so the glide back stays short.
      motion_.SetOffset(std::max(motion_.offset(), -viewBottom_));
      motion_.Glide(-viewBottom_, 1);
    } else {
      motion_.SetOffset(0);
    }
    movedSinceDraw_ = true;
    return true;
  }
  // Presses outside the view are left to others.
  if (x < viewLeft_ || x >= viewRight_ || y < viewTop_ || y >= viewBottom_) return false;
  motion_.Press();
  downX_ = x;
  downY_ = y;
  downTime_ = now;
  pressedRow_ = -1;
  pressedButton_ = -1;
  const int index = RowAt(y);
  // A press below the last row is taken but presses nothing.
  if (index < 0) return true;
  if (KindOfRowKey(row(index).key) == RowKind::Button && index < specialRowCount()) {
    // The button row works as two halves: the left half is button 0, the right half button 1.
    pressedButton_ = x < width_ / 2 ? 0 : 1;
  } else if ((FlagsOf(index) & kRowGreyed) == 0 && (style_ != ListStyle::Pictures || x < PictureEdge())) {
    pressedRow_ = index;
  }
  return true;
}

void ListView::TouchMove(int x, int y, int delta, int weight) {
  if (!motion_.fingerDown()) return;
  const int before = motion_.offset();
  motion_.Drag(delta, weight);
  movedSinceDraw_ = movedSinceDraw_ || motion_.offset() != before;
  // Moving more than the tap slop on either axis, or above the list's top, cancels the press, so a
  // drag never ends in a tap.
  const bool away = std::abs(x - downX_) > tapSlop_ || std::abs(y - downY_) > tapSlop_ || y < top_;
  if (away) {
    pressedRow_ = -1;
    pressedButton_ = -1;
  }
}

// The press is cleared in every case, so the highlight goes on the next draw. A tap must end
// within the slop of where it began and last longer than kListTapMinMs.
bool ListView::TouchUp(int x, int y, uint32_t now, bool slow, std::u16string& key) {
  if (!motion_.fingerDown()) return false;
  motion_.Release(slow);
  const bool still = std::abs(x - downX_) <= tapSlop_ && std::abs(y - downY_) <= tapSlop_;
  const bool held = now - downTime_ > kListTapMinMs;
  const int pressed = pressedRow_;
  const int button = pressedButton_;
  pressedRow_ = -1;
  pressedButton_ = -1;
  if (!still || !held) return false;
  if (pressed >= 0) {
    key = row(pressed).key;
    motion_.Stop();
    return true;
  }
  // A button counts only when the finger is lifted over the same half it pressed; its key is
  // kRowButton followed by "0" or "1".
  if (button >= 0 && (x < width_ / 2 ? 0 : 1) == button) {
    key = std::u16string(kRowButton) + (button == 0 ? u"0" : u"1");
    return true;
  }
  return false;
}

// The song shuffle returns 1 and picks a normal row by tick modulo the row count: tick 1003 over
// 10 rows picks normal row 3, and with no rows the key stays empty. The album shuffle returns 2;
// other keys return 0.
int ListView::TappedSpecial(std::u16string_view key, uint32_t tick, std::u16string& randomKey) const {
  if (key == kRowSongShuffle) {
    randomKey.clear();
    const int normal = static_cast<int>(rows_.size());
    if (normal > 0) randomKey = normalRow(static_cast<int>(tick % static_cast<uint32_t>(normal))).key;
    return 1;
  }
  if (key == kRowAlbumShuffle) return 2;
  return 0;
}

// ---- Rendering and drawing ----

int ListView::FirstVisibleRow() const {
  // The number of rows scrolled above the view's top, never past the last row: with 130 px above
  // and 60 px rows it is row 2. An overscroll below the top gives 0.
  const int above = viewTop_ - top_ - motion_.offset();
  return above <= 0 ? 0 : std::min(above / rowHeight_, std::max(rowCount() - 1, 0));
}

// Normal rows give up the width of the playing mark and the arrow even when neither shows, so the
// text is cut at the same place on every row. Picture rows also give up one square row height.
int ListView::textWidthFor(const Slot& slot) const {
  int width = textWidth_;
  if (slot.kind == RowKind::Normal) {
    width -= Width(pictures_.playing) + Width(pictures_.arrow);
    if (style_ == ListStyle::Pictures) width -= rowHeight_;
  } else {
    width -= std::max(Width(pictures_.songShuffle), Width(pictures_.specialIcon)) + textLeft_;
  }
  return std::max(width, 1);
}

// The detail renders first because its width narrows the text: a text width of 300 with a 50 px
// detail and a 10 px gap leaves 240.
void ListView::RenderNormal(TextDrawing& drawing, Slot& slot, ListRow row) {
  int width = textWidthFor(slot);
  slot.second.MarkEmpty();
  if (!row.detail.empty() &&
      RenderTextWithFont(drawing, slot.second, look_.secondFont, look_.grey, row.detail, DT_SINGLELINE, 0,
                         rowHeight_, 0, look_.background, false, 0)) {
    width = std::max(width - slot.second.width() - textLeft_, 1);
  }
  if (!RenderTextWithFont(drawing, slot.text, look_.rowFont, look_.text, row.text, DT_SINGLELINE | DT_WORD_ELLIPSIS,
                          width, rowHeight_, 0, look_.background, false, 0)) {
    slot.text.MarkEmpty();
  }
}

// A slot loads its picture once while it holds the same row; the texts are read again on every
// render. The title falls back to the row text, and each of the two lines gets half a row.
void ListView::RenderPictureRow(TextDrawing& drawing, Slot& slot, ListRow row) {
  if (!slot.pictureLoaded) {
    slot.pictureLoaded = rowPictures_ != nullptr && rowPictures_->LoadRowPicture(row.key, slot.picture);
  }
  std::u16string title(row.text);
  std::u16string artist;
  slot.textsLoaded = rowPictures_ != nullptr && rowPictures_->LoadRowTexts(row.key, title, artist);
  if (!slot.textsLoaded || title.empty()) title = row.text;
  const int width = textWidthFor(slot);
  const int line = rowHeight_ / 2;
  if (!RenderTextWithFont(drawing, slot.text, look_.rowFont, look_.text, title, DT_SINGLELINE | DT_WORD_ELLIPSIS,
                          width, line, 0, look_.background, false, 0)) {
    slot.text.MarkEmpty();
  }
  if (artist.empty() || !RenderTextWithFont(drawing, slot.second, look_.secondFont, look_.grey, artist,
                                            DT_SINGLELINE | DT_WORD_ELLIPSIS, width, line, 0, look_.background,
                                            false, 0)) {
    slot.second.MarkEmpty();
  }
}

void ListView::RenderSlot(TextDrawing& drawing, Slot& slot, int index) {
  const ListRow listRow = row(index);
  const bool special = index < specialRowCount();
  // A slot that takes another row forgets the picture and texts it had.
  if (slot.row != index) {
    slot.pictureLoaded = false;
    slot.textsLoaded = false;
  }
  slot.row = index;
  slot.kind = special ? KindOfRowKey(listRow.key) : RowKind::Normal;
  ++renderedRows_;
  // The button row has no text; DrawRow draws its picture.
  if (slot.kind == RowKind::Button) {
    slot.text.MarkEmpty();
    return;
  }
  if (special) {
    Font font = look_.rowFont;
    // Special rows use 5/4 of the row font's height: 16 becomes 20.
    font.height = look_.rowFont.height * 5 / 4;
    font.weight = kSpecialFontWeight;
    slot.second.MarkEmpty();
    if (!RenderTextWithFont(drawing, slot.text, font, look_.text, listRow.text, DT_SINGLELINE | DT_WORD_ELLIPSIS,
                            textWidthFor(slot), rowHeight_, 0, look_.background, false, 0)) {
      slot.text.MarkEmpty();
    }
    return;
  }
  if (style_ == ListStyle::Pictures && withPictures_) {
    RenderPictureRow(drawing, slot, listRow);
  } else {
    RenderNormal(drawing, slot, listRow);
  }
}

// Row r always uses slot r % ringSize_, and ringSize_ consecutive rows land in different slots, so
// a row keeps its slot while visible. With 8 slots, rows 3 to 10 use slots 3–7 and 0–2, and
// scrolling one row puts row 11 into row 3's slot.
void ListView::Cache(TextDrawing& drawing, int first) {
  const int last = std::min(first + ringSize_, rowCount());
  for (int r = first; r < last; ++r) {
    Slot& slot = ring_[static_cast<size_t>(r % ringSize_)];
    const bool waiting = slot.kind == RowKind::Normal && style_ == ListStyle::Pictures && withPictures_ &&
                         (!slot.pictureLoaded || !slot.textsLoaded);
    // A picture row still missing its picture or texts renders again only when retryPictures_ is
    // set, which lasts one pass.
    if (slot.row != r || (retryPictures_ && waiting)) RenderSlot(drawing, slot, r);
  }
  retryPictures_ = false;
}

void ListView::DrawRow(Display& display, const Slot& slot, int index, int y) {
  const int rotation = display.rotation();
  const int alpha = (FlagsOf(index) & kRowGreyed) ? kGreyedAlpha : kOpaque;
  int right = width_ - rightMargin_;
  auto centred = [&](const Surface& s) { return y + (rowHeight_ - s.height()) / 2; };
  if (slot.kind == RowKind::Button) {
    if (pictures_.button && pictures_.button->HasPixels()) {
      Blit(display, *pictures_.button, (width_ - pictures_.button->width()) / 2, centred(*pictures_.button), 0, 0, 0,
           0, BLIT_BLEND, kOpaque);
    }
    if (pressedButton_ >= 0) {
      const int x = pressedButton_ == 0 ? 0 : width_ / 2;
      FillColourRect(display, highlightColour_, x, y, x + width_ / 2, y + rowHeight_, kHighlightAlpha);
    }
  } else if (slot.kind != RowKind::Normal) {
    const Surface* icon = slot.kind == RowKind::SongShuffle    ? pictures_.songShuffle
                          : slot.kind == RowKind::AlbumShuffle ? pictures_.albumShuffle
                                                               : pictures_.specialIcon;
    if (icon && icon->HasPixels()) Blit(display, *icon, right - icon->width(), centred(*icon), 0, 0, 0, 0, BLIT_BLEND, alpha);
    Blit(display, slot.text, textLeft_, centred(slot.text), 0, 0, 0, 0, BLIT_KEY, alpha);
  } else if (style_ == ListStyle::Pictures && withPictures_) {
    const Surface* picture = slot.pictureLoaded ? &slot.picture : pictures_.defaultPicture;
    if (picture && picture->HasPixels()) {
      // The picture is cut to the row height and one pixel less high, so it never covers the
      // separator line.
      Blit(display, *picture, 0, y + 1, std::min(picture->width(), rowHeight_), std::min(picture->height(), rowHeight_ - 1),
           0, 0, SRCCOPY, kOpaque);
    }
    const int x = rowHeight_ + textLeft_;
    const int lines = slot.text.height() + slot.second.height();
    // The title and artist lines are centred together as one block.
    const int top = y + (rowHeight_ - lines) / 2;
    Blit(display, slot.text, x, top, 0, 0, 0, 0, BLIT_KEY, kOpaque);
    if (slot.second.HasPixels()) Blit(display, slot.second, x, top + slot.text.height(), 0, 0, 0, 0, BLIT_KEY, kOpaque);
  } else {
    if (pictures_.arrow && pictures_.arrow->HasPixels()) {
      // The arrow takes the right end and the playing mark goes left of it. Their places are kept
      // even when not shown, and the detail lines up against them.
      right -= pictures_.arrow->width();
      if (FlagsOf(index) & kRowArrow)
        Blit(display, *pictures_.arrow, right, centred(*pictures_.arrow), 0, 0, 0, 0, BLIT_BLEND, alpha);
    }
    if (pictures_.playing && pictures_.playing->HasPixels()) {
      right -= pictures_.playing->width();
      if (index == currentRow_)
        Blit(display, *pictures_.playing, right, centred(*pictures_.playing), 0, 0, 0, 0, BLIT_BLEND, kOpaque);
    }
    Blit(display, slot.text, textLeft_, centred(slot.text), 0, 0, 0, 0, BLIT_KEY, alpha);
    if (slot.second.HasPixels())
      Blit(display, slot.second, right - slot.second.width(), centred(slot.second), 0, 0, 0, 0, BLIT_KEY, alpha);
  }
  // The separator and then the pressed highlight go over the row's contents.
  DrawHLine(display, 0, y + rowHeight_ - 1, width_, separatorColour_, rotation, kOpaque);
  if (index == pressedRow_) FillColourRect(display, highlightColour_, 0, y, width_, y + rowHeight_, kHighlightAlpha);
}

void ListView::DrawIndicator(Display& display) {
  if (!indicatorEnabled_) return;
  // Advance runs before the visibility check, so motion since the last draw can show the indicator
  // again.
  indicator_.Advance(movedSinceDraw_);
  if (!indicator_.Visible()) return;
  const int64_t content = int64_t{rowCount()} * rowHeight_;
  // The thumb moves by the offset scaled by view over content: offset -600, view 400, content 1200
  // puts it 200 px below the top.
  const int top = top_ - static_cast<int>(int64_t{motion_.offset()} * viewHeight_ / content);
  indicator_.Draw(display, indicatorLeft_, indicatorRight_, top, thumbLength_, indicatorColour_);
}

void ListView::Draw(Display& display, TextDrawing& drawing) {
  if (rowCount() > 0 && ringSize_ > 0) {
    const int first = FirstVisibleRow();
    Cache(drawing, first);
    const int last = std::min(first + ringSize_, rowCount());
    for (int r = first; r < last; ++r) {
      const int y = top_ + motion_.offset() + r * rowHeight_;
      // Only the rows in the ring from the first visible one are drawn; any above or below the
      // view are skipped.
      if (y + rowHeight_ <= viewTop_) continue;
      if (y >= viewBottom_) break;
      DrawRow(display, ring_[static_cast<size_t>(r % ringSize_)], r, y);
    }
  }
  DrawIndicator(display);
  // Cleared after the indicator has seen this frame's motion.
  movedSinceDraw_ = false;
}

}  // namespace mivo
