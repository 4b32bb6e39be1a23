#include "ui/NowPlayingHits.h"

namespace mivo {

namespace {

bool Inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

NowPlayingControl HitSongBar(const NowPlayingPositions& p, const NowPlayingLayers& layers, int x, int y) {
  if (!layers.songBar || y < p.topBar || y >= p.topBar + p.songBarHeight) return NowPlayingControl::None;
  if (x < p.barButtonWidth) return NowPlayingControl::Back;
  if (!layers.smallCover && x >= p.rightButtonX) return NowPlayingControl::Handle;
  return NowPlayingControl::None;
}

// The seek bar takes the band in which its knob follows the finger: from one knob height above the
// knob's top to two below it, and half a knob beyond each end.
bool OnSeekBar(const NowPlayingPositions& p, int x, int y) {
  const NowPlayingSizes& s = p.sizes;
  return Inside(x, y, p.seekX - s.seekKnobWidth, p.seekKnobY - s.seekKnobHeight, p.seekWidth + 2 * s.seekKnobWidth,
                3 * s.seekKnobHeight + 1);
}

// The volume bar takes its knob's height and everything below it, half a knob beyond each end.
bool OnVolumeBar(const NowPlayingPositions& p, int x, int y) {
  const NowPlayingSizes& s = p.sizes;
  const int top = p.volumeKnobY < p.volumeY ? p.volumeKnobY : p.volumeY;
  return Inside(x, y, p.volumeX - s.volumeKnobWidth / 2, top, p.volumeWidth + s.volumeKnobWidth, p.height - top);
}

NowPlayingControl HitButtons(const NowPlayingPositions& p, int x, int y) {
  const int w = p.buttonWidth, h = p.buttonHeight;
  if (Inside(x, y, p.previousX, p.buttonY, w, h)) return NowPlayingControl::Previous;
  if (Inside(x, y, p.playX, p.buttonY, w, h)) return NowPlayingControl::PlayPause;
  if (Inside(x, y, p.nextX, p.buttonY, w, h)) return NowPlayingControl::Next;
  return NowPlayingControl::None;
}

}  // namespace

NowPlayingControl HitNowPlaying(const NowPlayingPositions& p, const NowPlayingLayers& layers, int x, int y) {
  if (const NowPlayingControl bar = HitSongBar(p, layers, x, y); bar != NowPlayingControl::None) return bar;
  const bool controls = layers.songBar && p.controlRow;
  if (layers.overlay && OnSeekBar(p, x, y)) return NowPlayingControl::Seek;
  if (controls && OnVolumeBar(p, x, y)) return NowPlayingControl::Volume;
  const NowPlayingSizes& s = p.sizes;
  if (layers.overlay && Inside(x, y, p.repeatX, p.repeatY, s.repeatWidth, s.repeatHeight))
    return NowPlayingControl::Repeat;
  if (layers.overlay && Inside(x, y, p.shuffleX, p.shuffleY, s.shuffleWidth, s.shuffleHeight))
    return NowPlayingControl::Shuffle;
  if (controls) {
    if (const NowPlayingControl button = HitButtons(p, x, y); button != NowPlayingControl::None) return button;
  }
  return NowPlayingControl::Central;
}

}  // namespace mivo
