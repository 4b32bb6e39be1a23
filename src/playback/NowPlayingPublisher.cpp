/*
 * Writes the now-playing song, the pause state and the cover picture path into program settings
 * under fixed value names, through WriteSettingString and WriteSettingDword.
 */
#include "playback/NowPlayingPublisher.h"

#include "common/Settings.h"
#include "library/TagInfo.h"
#include "platform/Format.h"

namespace mivo {

namespace {

void PublishTexts(platform::Registry& registry, std::u16string_view album, std::u16string_view artist,
                  std::u16string_view title) {
  WriteSettingString(registry, u"CurrentAlbumName", album);
  WriteSettingString(registry, u"CurrentArtist", artist);
  WriteSettingString(registry, u"CurrentTitle", title);
}

}  // namespace

void PublishPaused(platform::Registry& registry, bool paused) { WriteSettingDword(registry, u"Status", paused ? 1 : 0); }

void PublishSong(platform::Registry& registry, const TagInfo* tags) {
  if (tags == nullptr) {
    // Without tags the three texts are emptied, but CurrentAlbum, which holds the picture path, is
    // left as it was.
    PublishTexts(registry, u"", u"", u"");
    return;
  }
  PublishTexts(registry, tags->album, tags->artist, tags->title);
}

void PublishNoSong(platform::Registry& registry) {
  // Unlike PublishSong with no tags, this sets the title to a single space and also clears the
  // cover path.
  PublishTexts(registry, u"", u"", u" ");
  WriteSettingString(registry, u"CurrentAlbum", u"");
}

void PublishCover(platform::Registry& registry, std::u16string_view programFolder, std::u16string_view picturePath) {
  const std::u16string embeddedCover = platform::FormatString(260, u"%s\\mivo.bmp", programFolder);
  // For the program's own mivo.bmp in its folder, an empty value is written just before the path.
  // The stored value therefore passes through empty even when the same path is written twice.
  if (!picturePath.empty() && picturePath == embeddedCover) WriteSettingString(registry, u"CurrentAlbum", u"");
  WriteSettingString(registry, u"CurrentAlbum", picturePath);
}

void ClearNowPlaying(platform::Registry& registry) {
  PublishTexts(registry, u"", u"", u"");
  WriteSettingString(registry, u"CurrentAlbum", u"");
}

}  // namespace mivo
