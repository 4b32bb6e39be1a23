// The desktop window's title follows the song while it plays, and the window is told only changes.
#include "ui/WindowTitle.h"

#include <gtest/gtest.h>

#include "library/TagInfo.h"

namespace mivo {
namespace {

// Counts the titles it is given.
class TitleRecorder final : public platform::FrameOutput {
 public:
  platform::FrameGeometry Geometry() const override { return {1, 1}; }
  bool Present(std::span<const uint16_t>) override { return true; }
  void SetTitle(const std::string& title) override { titles.push_back(title); }
  std::vector<std::string> titles;
};

TEST(WindowTitleTest, TitleAndArtistWhilePlayingTheProgramsNameOtherwise) {
  struct Case {
    const char16_t* title;
    const char16_t* artist;
    bool playing;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"Blue in Green", u"Miles Davis", true, u"Blue in Green - Miles Davis"},
      {u"Blue in Green", u"", true, u"Blue in Green"},
      {u"Blue in Green", u"Miles Davis", false, u"Mivo"},  // paused
      {u"", u"Miles Davis", true, u"Mivo"},                // nothing to name the song by
  };
  for (const Case& c : cases) {
    TagInfo tags;
    tags.title = c.title;
    tags.artist = c.artist;
    WindowTitle title;
    title.SetSong(&tags);
    title.SetPlaying(c.playing);
    EXPECT_EQ(title.Text(), c.expected);
  }
  WindowTitle none;
  none.SetSong(nullptr);
  none.SetPlaying(true);
  EXPECT_EQ(none.Text(), u"Mivo");
}

TEST(WindowTitleTest, TheWindowHearsOfChangesOnlyInUtf8) {
  TitleRecorder window;
  WindowTitle title;
  TagInfo tags;
  tags.title = u"Für Elise";
  tags.artist = u"Beethoven";
  title.SetSong(&tags);
  title.SetPlaying(true);
  title.ShowOn(&window);
  title.ShowOn(&window);  // the same again: no call
  title.SetPlaying(false);
  title.ShowOn(&window);
  title.ShowOn(nullptr);  // no screen yet: nothing happens
  EXPECT_EQ(window.titles, (std::vector<std::string>{"F\xC3\xBCr Elise - Beethoven", "Mivo"}));
}

}  // namespace
}  // namespace mivo
