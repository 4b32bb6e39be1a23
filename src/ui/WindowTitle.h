// The title of the program's window on a desktop: "Title - Artist" while a song plays (the title
// alone when the song names no artist), the program's name otherwise, so that a task bar tells what
// plays. The output is given a title only when it changes.
#pragma once

#include <string>

#include "platform/FrameOutput.h"

namespace mivo {

struct TagInfo;

class WindowTitle {
 public:
  // The song now loaded (null: none) and whether it plays; neither touches the window.
  void SetSong(const TagInfo* tags);
  void SetPlaying(bool playing) { playing_ = playing; }
  // The title the window should have now.
  std::u16string Text() const;
  // Gives `output` (may be null) the title when it differs from what it was last given.
  void ShowOn(platform::FrameOutput* output);

 private:
  std::u16string song_;
  bool playing_ = false;
  std::u16string shown_;
};

}  // namespace mivo
