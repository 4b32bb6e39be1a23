// What a finger touches on the Now Playing screen at 480 × 800 (album layout 2): the song bar's
// buttons first, then the seek bar, the volume bar, repeat and shuffle, the playback buttons and the
// central area, each only while its layer is shown.
#include "ui/NowPlayingHits.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

using C = NowPlayingControl;

NowPlayingPositions Positions(bool noSoftKey = false) {
  NowPlayingSizes s;
  s.buttonWidth = s.buttonHeight = 80;
  s.volumeBarWidth = 240, s.volumeBarHeight = 12;
  s.volumeKnobWidth = s.volumeKnobHeight = 24;
  s.seekBarWidth = 200, s.seekBarHeight = 8;
  s.seekKnobWidth = s.seekKnobHeight = 20;
  s.repeatWidth = s.shuffleWidth = 48;
  s.repeatHeight = s.shuffleHeight = 40;
  s.barButtonsWidth = 120, s.barButtonHeight = 84;
  s.songBarHeight = 84;
  s.smallLineHeight = 27;
  return ComputeNowPlayingPositions(ComputeLayout(1, 480, 800, false), 480, 800, s, 2, noSoftKey);
}

struct HitCase {
  const char* what;
  bool songBar, overlay, smallCover;
  int x, y;
  C expected;
};

class Hits : public testing::TestWithParam<HitCase> {};

TEST_P(Hits, InTheirOrder) {
  const HitCase& c = GetParam();
  EXPECT_EQ(HitNowPlaying(Positions(), {c.songBar, c.overlay, c.smallCover}, c.x, c.y), c.expected) << c.what;
}

// The song bar is 32..116 high, its buttons 60 wide; the overlay band 116..200 with the seek bar
// 140..340 (knob top 128, 20 high), repeat at 8..56 and shuffle at 426..474 from y 160; the buttons
// 80 × 80 from y 700 at x 22, 200 and 378; the volume bar 120..360 from y 772 (knob top 766).
INSTANTIATE_TEST_SUITE_P(
    Cases, Hits,
    testing::Values(HitCase{"back button", true, false, false, 10, 60, C::Back},
                    HitCase{"overlay handle", true, false, false, 470, 60, C::Handle},
                    HitCase{"handle with the overlay shown", true, true, false, 470, 60, C::Handle},
                    HitCase{"no handle on the small-cover layout", true, false, true, 470, 60, C::Central},
                    HitCase{"back button on the small-cover layout", true, false, true, 10, 60, C::Back},
                    HitCase{"bar buttons hidden with the song bar", false, false, false, 10, 60, C::Central},
                    HitCase{"middle of the song bar", true, false, false, 240, 60, C::Central},
                    HitCase{"seek bar", true, true, false, 240, 138, C::Seek},
                    HitCase{"seek band above the bar, over the song bar", true, true, false, 240, 110, C::Seek},
                    HitCase{"half a knob past the seek bar's end", true, true, false, 345, 138, C::Seek},
                    HitCase{"seek bar without the overlay", true, false, false, 240, 138, C::Central},
                    HitCase{"repeat", true, true, false, 30, 180, C::Repeat},
                    HitCase{"shuffle", true, true, false, 450, 180, C::Shuffle},
                    HitCase{"repeat without the overlay", true, false, false, 30, 180, C::Central},
                    HitCase{"previous", true, false, false, 60, 730, C::Previous},
                    HitCase{"play or pause", true, false, false, 240, 730, C::PlayPause},
                    HitCase{"next", true, false, false, 400, 730, C::Next},
                    HitCase{"between the buttons", true, false, false, 150, 730, C::Central},
                    HitCase{"buttons hidden with the song bar", false, false, false, 240, 730, C::Central},
                    HitCase{"volume bar before the play button under it", true, false, false, 240, 775, C::Volume},
                    HitCase{"volume bar's right end", true, false, false, 365, 790, C::Volume},
                    HitCase{"volume bar hidden with the song bar", false, false, false, 240, 790, C::Central},
                    HitCase{"the cover", true, true, false, 240, 450, C::Central}));

TEST(NowPlayingHits, WithoutTheControlRowNeitherButtonsNorVolumeTakeTouches) {
  const NowPlayingPositions p = Positions(true);
  const NowPlayingLayers layers{true, false, false};
  EXPECT_EQ(HitNowPlaying(p, layers, 240, 730), C::Central);
  EXPECT_EQ(HitNowPlaying(p, layers, 240, 778), C::Central);
  EXPECT_EQ(HitNowPlaying(p, layers, 10, 60), C::Back) << "the bar buttons stay";
}

}  // namespace
}  // namespace mivo
