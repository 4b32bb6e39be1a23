#include "ui/Captions.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(CaptionsTest, CountsBelowTwoUseTheSingular) {
  const std::u16string songs = CountPlural(u"Songs");
  EXPECT_EQ(songs, u"songs");
  const struct {
    int count;
    std::u16string_view caption;
  } cases[] = {
      {0, u"On-The-Go (0 song)"},
      {1, u"On-The-Go (1 song)"},
      {2, u"On-The-Go (2 songs)"},
      {12, u"On-The-Go (12 songs)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountCaption(u"On-The-Go", c.count, u"song", songs), c.caption);
}

TEST(CaptionsTest, TranslatedPluralsAreLowerCasedForCounts) {
  EXPECT_EQ(CountPlural(u"Chansons"), u"chansons");
  EXPECT_EQ(CountPlural(u"ÉCOUTES"), u"écoutes");
  EXPECT_EQ(CountPlural(u"Альбомы"), u"альбомы");
}

TEST(CaptionsTest, HeaderCaptionsArePaddedAndKeepTheirCapitals) {
  const HeaderCaptions captions =
      MakeHeaderCaptions(u"Up", u"Playlists", u"Artists", u"Albums", u"Now Playing", u"Done");
  EXPECT_EQ(captions.up, u"  Up ");
  EXPECT_EQ(captions.playlists, u"  Playlists ");
  EXPECT_EQ(captions.artists, u"  Artists ");
  EXPECT_EQ(captions.albums, u"  Albums ");
  EXPECT_EQ(captions.nowPlaying, u"  Now Playing ");
  EXPECT_EQ(captions.done, u" Done ");
}

TEST(CaptionsTest, TabCaptionsFillAFifthOfTheScreen) {
  platform::TextRenderer renderer;
  TextDrawing drawing{renderer, kRgb565};
  TabCaptionSurfaces captions;
  const TabTexts texts{u"Playlists", u"Songs", u"Artists", u"Albums", u"More"};
  for (int shift : {0, 1}) {
    const int screenWidth = 240 << shift;
    ASSERT_TRUE(RenderTabCaptions(drawing, captions, texts, screenWidth, shift));
    for (const Surface& caption : captions) {
      EXPECT_EQ(caption.width(), screenWidth / 5);
      EXPECT_EQ(caption.height(), 12 << shift);  // one line of the 12 << s font
      EXPECT_EQ(caption.pixels()[0], 0);         // keyed on the tab bar's black
      // White bold text: the brightest pixel is white.
      EXPECT_EQ(*std::max_element(caption.pixels().begin(), caption.pixels().end()), 0xFFDF);
    }
  }
  // A caption too wide for its tab wraps onto a second line, still within the 40 << s box.
  const TabTexts longWords{u"Listes de lecture", u"Songs", u"Artists", u"Albums", u"More"};
  ASSERT_TRUE(RenderTabCaptions(drawing, captions, longWords, 240, 0));
  EXPECT_EQ(captions[0].height(), 24);
}

}  // namespace
}  // namespace mivo
