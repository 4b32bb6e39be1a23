// Saving the last song at shutdown, finding it again at start, and the values published for other
// programs.
#include "playback/Resume.h"

#include "QueueFixture.h"
#include "library/TagInfo.h"
#include "playback/NowPlayingPublisher.h"

namespace mivo {
namespace {

using test::QueueFixture;

class ResumeTest : public QueueFixture {};

TEST_F(ResumeTest, ShutdownSavesTheSongPausedStateAndPosition) {
  // Plays index 4 with no repeat and song shuffle; `Run(95'000)` moves the clock 95 seconds, which
  // is saved as LastDuration 95.
  PlayLibraryAt(4, kRepeatNone, kShuffleSongs);
  Run(95'000);
  Queue().PauseMusic();
  // Set directly, so the saved LastPlayIdentity can only be this value.
  app.playback.queue.identityCounter = 3;
  SaveLastMusicFile(app.playback, app.settings, device->Reg());
  EXPECT_EQ(SettingString(u"LastMusic"), test::kLibrary[4]);
  EXPECT_EQ(SettingDword(u"LastDuration"), 95u);
  EXPECT_EQ(SettingDword(u"LastPlayIdentity"), 3u);
  std::vector<uint8_t> paused;
  // The paused flag is stored as a binary value of one byte.
  device.SettingsKey().ReadBinary(u"LastPaused", paused);
  EXPECT_EQ(paused, std::vector<uint8_t>{1});
}

TEST_F(ResumeTest, NothingLoadedSavesNoSongAndSaveLastMusicOffSavesNothing) {
  // A position with no song loaded is not saved: the duration reads 0 and LastMusic stays empty.
  app.playback.positionSeconds = 40;
  SaveLastMusicFile(app.playback, app.settings, device->Reg());
  EXPECT_EQ(SettingString(u"LastMusic"), u"");
  EXPECT_EQ(SettingDword(u"LastDuration"), 0u);

  // A value planted before the save, to show that with SaveLastMusic at 0 the save leaves it as it
  // was.
  device.SettingsKey().SetString(u"LastMusic", u"\\kept.mp3");
  PlayLibraryAt(1);
  app.settings.SaveLastMusic = 0;
  SaveLastMusicFile(app.playback, app.settings, device->Reg());
  EXPECT_EQ(SettingString(u"LastMusic"), u"\\kept.mp3");
}

TEST_F(ResumeTest, ReloadFindsTheLastSongAndLoadsItPausedAtItsPosition) {
  app.settings.LastMusic = test::kLibrary[3];
  app.settings.LastDuration = 95;
  app.settings.LastPaused = 1;
  // The scripted engine's state gets the same 95 seconds as the saved duration.
  app.playback.engine->State().seekTarget = 95;
  Queue().Reload();
  Run();
  EXPECT_EQ(app.playback.queue.Count(), 6) << "the queue is the library";
  EXPECT_EQ(Index(), 3);
  EXPECT_TRUE(app.playback.paused);
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying);
  // The library's fourth song is loaded and then seeked to the saved 95 seconds, in that order.
  EXPECT_EQ(player->Calls(), (std::vector<std::string>{"put_URL \\Music\\B\\1.mp3", "put_currentPosition 95"}));
  // The queue was reloaded paused, so PauseMusic resumes it; one more second of play gives 96.
  Queue().PauseMusic();
  Run(1000);
  EXPECT_EQ(app.playback.positionSeconds, 96u);
}

TEST_F(ResumeTest, ReloadGivesUpWhenTheFileIsGone) {
  app.settings.LastMusic = u"\\Music\\gone.mp3";
  Queue().Reload();
  // A missing file loads nothing and leaves the queue empty.
  EXPECT_TRUE(player->Calls().empty());
  EXPECT_EQ(app.playback.queue.Count(), 0);
}

// Counts the changes of `CurrentAlbum` that a reader of the settings key would be told about.
class ChangeCounter final : public platform::MessagePoster {
 public:
  // Every post counts as one change and reports success.
  bool PostMessage(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override {
    ++changes;
    return true;
  }
  int changes = 0;
};

TEST_F(ResumeTest, AnEmbeddedCoverIsPublishedEmptyFirstSoThatEverySongIsAChange) {
  const std::u16string embedded = app.process.programFolder + u"\\mivo.bmp";
  const std::u16string beside = u"\\Music\\A\\folder.jpg";
  struct Case {
    std::u16string path;
    int changes;
  };
  // From an empty value: the embedded cover changes it three times (path, empty, path), a file beside
  // the songs once.
  for (const Case& c : {Case{embedded, 3}, Case{beside, 1}}) {
    // Each case starts from an empty CurrentAlbum, so the counts below are measured from the same
    // state.
    ClearNowPlaying(device->Reg());
    ChangeCounter counter;
    platform::RegistryNotification watch = device->Reg().NotifyOnChange(
        platform::RegistryRoot::CurrentUser, kSettingsKey, u"CurrentAlbum", counter, 1, 0x8000);
    // Published twice with the same path. For the file beside the songs, the second call changes
    // nothing (1 change). For the embedded cover, the second call blanks the value and writes the
    // path again (3 changes).
    PublishCover(device->Reg(), app.process.programFolder, c.path);
    PublishCover(device->Reg(), app.process.programFolder, c.path);
    EXPECT_EQ(counter.changes, c.changes);
    EXPECT_EQ(SettingString(u"CurrentAlbum"), c.path);
  }
}

TEST_F(ResumeTest, PlayPublishesTheSongAndShutdownClearsIt) {
  PlayLibraryAt(0);
  // The Status value reads 0 while a song is playing.
  EXPECT_EQ(SettingDword(u"Status"), 0u);
  TagInfo tags;
  tags.artist = u"Artist";
  PublishSong(device->Reg(), &tags);
  EXPECT_EQ(SettingString(u"CurrentArtist"), u"Artist");
  ClearNowPlaying(device->Reg());
  // The name is attached to each check, so a failure shows which value was left set.
  for (std::u16string_view name : {u"CurrentTitle", u"CurrentArtist", u"CurrentAlbumName", u"CurrentAlbum"})
    EXPECT_EQ(SettingString(name), u"") << test::Utf8(name);
}

}  // namespace
}  // namespace mivo
