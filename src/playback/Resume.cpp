#include "playback/Resume.h"

#include "app/AppState.h"
#include "app/DebugLog.h"
#include "app/Settings.h"
#include "playback/PlayQueue.h"

namespace mivo {

void SaveLastMusicFile(AppState& app) {
  if (app.settings.SaveLastMusic == 0) return;
  PlaybackState& playback = app.playback;
  DebugLine(u"SaveLastMusicFile %d", playback.paused ? 1 : 0);
  std::u16string lastMusic;
  // A resume that found nothing leaves no current entry: there is no song to come back to.
  if (playback.currentSongPresent && playback.queue.HasCurrent()) {
    lastMusic = PlayQueue(app).Current().path.substr(0, kLastMusicCapacity - 1);
  } else {
    playback.positionSeconds = 0;
  }
  DebugLine(u"SaveLastMusicFile (%s)", lastMusic);
  platform::Registry& registry = app.device.Reg();
  WriteSettingString(registry, u"LastMusic", lastMusic);
  WriteSettingByte(registry, u"LastPaused", playback.paused ? 1 : 0);
  WriteSettingDword(registry, u"LastDuration", playback.positionSeconds);
  WriteSettingDword(registry, u"LastPlayIdentity", static_cast<uint32_t>(playback.queue.identityCounter));
}

void ResumeLastSong(AppState& app) { PlayQueue(app).Reload(); }

}  // namespace mivo
