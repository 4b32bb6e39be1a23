#include "playback/Resume.h"

#include "platform/DebugLog.h"

namespace mivo {

void SaveLastMusicFile(PlaybackState& playback, const Settings& settings, platform::Registry& registry) {
  if (settings.SaveLastMusic == 0) return;
  DebugLine(u"SaveLastMusicFile %d", playback.paused ? 1 : 0);
  std::u16string lastMusic;
  const PlayQueueState& queue = playback.queue;
  // A resume that found nothing leaves no current entry: there is no song to come back to.
  if (playback.currentSongPresent && queue.HasCurrent()) {
    lastMusic = queue.entries[static_cast<size_t>(queue.currentIndex)].path.substr(0, kLastMusicCapacity - 1);
  } else {
    playback.positionSeconds = 0;
  }
  DebugLine(u"SaveLastMusicFile (%s)", lastMusic);
  WriteSettingString(registry, u"LastMusic", lastMusic);
  WriteSettingByte(registry, u"LastPaused", playback.paused ? 1 : 0);
  WriteSettingDword(registry, u"LastDuration", playback.positionSeconds);
  WriteSettingDword(registry, u"LastPlayIdentity", static_cast<uint32_t>(queue.identityCounter));
}

}  // namespace mivo
