/*
 * Collects Left and Right presses into one target measured from the position at the first press,
 * and seeks only when `FinishKeySeek` commits it.
 */
#include "app/KeySeek.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/ShellHost.h"

namespace mivo {

void SeekKeyPressed(AppState& app, ShellHost& host, bool forward) {
  MainWindowState& state = app.window;
  // For example, base 100 and a third Right press give 115; base 7 and a second Left press give
  // -3, which the next line raises to 0.
  if (state.seekCount == 0) state.seekBase = app.playback.positionSeconds;
  ++state.seekCount;
  const int64_t offset = int64_t{kSeekStepSeconds} * state.seekCount;
  int64_t target = forward ? int64_t{state.seekBase} + offset : int64_t{state.seekBase} - offset;
  target = std::max<int64_t>(target, 0);
  // A song whose length is not known yet has no end to stop at.
  if (app.playback.durationSeconds != 0) target = std::min<int64_t>(target, app.playback.durationSeconds);
  state.seekTarget = static_cast<uint32_t>(target);
  state.seekPending = true;
  host.RedrawTimeDisplay();
}

bool FinishKeySeek(AppState& app, ShellHost& host) {
  MainWindowState& state = app.window;
  // Returning true even without a pending target tells the caller that the release belonged to a
  // seek.
  if (state.seekCount == 0) return false;
  if (state.seekPending) {
    app.playback.positionSeconds = state.seekTarget;
    host.SeekTo(state.seekTarget);
    state.seekPending = false;
  }
  state.seekCount = 0;
  return true;
}

}  // namespace mivo
