/*
 * Builds the window title from a song's tags and the playing flag, and sends it to a frame output
 * as UTF-8 only when it differs from the title last sent. SetSong and SetPlaying only change
 * state.
 */
#include "ui/WindowTitle.h"

#include "library/TagInfo.h"
#include "platform/Text.h"

namespace mivo {

namespace {
constexpr std::u16string_view kProgramTitle = u"Mivo";
}  // namespace

void WindowTitle::SetSong(const TagInfo* tags) {
  song_.clear();
  // With no tags or an empty title, song_ stays empty, so Text falls back to the program's name
  // even while playing.
  if (tags == nullptr || tags->title.empty()) return;
  song_ = tags->title;
  if (!tags->artist.empty()) song_ += u" - " + tags->artist;
}

std::u16string WindowTitle::Text() const { return playing_ && !song_.empty() ? song_ : std::u16string(kProgramTitle); }

void WindowTitle::ShowOn(platform::FrameOutput* output) {
  if (output == nullptr) return;
  std::u16string title = Text();
  if (title == shown_) return;
  output->SetTitle(platform::text::ToUtf8(title));
  shown_ = std::move(title);
}

}  // namespace mivo
