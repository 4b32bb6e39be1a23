#include "ui/Captions.h"

#include "common/LanguageStrings.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Counts are made from the language strings (one place: common/LanguageStrings).
TEST(CaptionsTest, CountsBelowTwoUseTheSingular) {
  LanguageStrings strings = ReadLanguageStrings(nullptr, false);
  LowerCountNouns(strings);
  const std::u16string songs = strings.Songs;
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
  for (const auto& c : cases) EXPECT_EQ(CountCaption(strings, u"On-The-Go", c.count, CountNoun::Song), c.caption);
}

TEST(CaptionsTest, TranslatedPluralsAreLowerCasedForCounts) {
  auto lowered = [](std::u16string_view plural) {
    LanguageStrings strings;
    strings.Songs = plural;
    LowerCountNouns(strings);
    return strings.Songs;
  };
  EXPECT_EQ(lowered(u"Chansons"), u"chansons");
  EXPECT_EQ(lowered(u"ÉCOUTES"), u"écoutes");
  EXPECT_EQ(lowered(u"Альбомы"), u"альбомы");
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
