// The play queue in order: next and previous under each repeat mode, album-wise stepping, pause,
// the full stop, the mode buttons, and what reaches the player.
#include "playback/PlayQueue.h"

#include "QueueFixture.h"

namespace mivo {
namespace {

using test::QueueFixture;
using test::Utf8;

class PlayQueueTest : public QueueFixture {};

// One step of the queue: the repeat mode, the start index into test::kLibrary, the index expected
// afterwards and whether playback goes on; `name` becomes the test name suffix.
struct StepCase {
  const char* name;
  uint8_t repeat;
  int32_t from;
  int32_t expected;  // index afterwards
  bool playing;      // still playing afterwards
};

class NextInOrder : public PlayQueueTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NextInOrder, FollowsTheRepeatMode) {
  const StepCase& c = GetParam();
  PlayLibraryAt(c.from, c.repeat);
  const size_t loadsBefore = Loads();
  // Steps to the next song; under repeat-one the same song restarts, which the load count checks.
  Queue().LoadNorRMusic();
  Run();
  EXPECT_EQ(Index(), c.expected);
  EXPECT_EQ(!app.playback.paused, c.playing);
  if (c.playing) {
    // The player's last URL and the group file at GroupIndex must both name the song at the
    // expected index.
    EXPECT_EQ(LastUrl(), Utf8(test::kLibrary[static_cast<size_t>(c.expected)]));
    EXPECT_EQ(app.playback.queue.group.files[static_cast<size_t>(GroupIndex())],
              test::kLibrary[static_cast<size_t>(c.expected)]);
  }
  if (c.repeat == kRepeatOne) {
    EXPECT_EQ(Loads(), loadsBefore) << "the song restarts without being loaded again";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NextInOrder,
    ::testing::Values(StepCase{"NoRepeatCrossesAFolder", kRepeatNone, 2, 3, true},
                      StepCase{"NoRepeatStopsAfterTheLast", kRepeatNone, 5, 0, false},
                      StepCase{"RepeatAllWraps", kRepeatAll, 5, 0, true},
                      StepCase{"RepeatFolderWrapsInsideTheFolder", kRepeatFolder, 2, 0, true},
                      StepCase{"RepeatFolderAtTheQueueEnd", kRepeatFolder, 5, 5, true},
                      StepCase{"RepeatOneRestarts", kRepeatOne, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

class PrevInOrder : public PlayQueueTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PrevInOrder, FollowsTheRepeatMode) {
  const StepCase& c = GetParam();
  PlayLibraryAt(c.from, c.repeat);
  // One second in, below the three-second mark, so Prev moves back instead of restarting the song.
  Run(1000);
  Queue().Prev();
  Run();
  EXPECT_EQ(Index(), c.expected);
  EXPECT_EQ(LastUrl(), Utf8(test::kLibrary[static_cast<size_t>(c.expected)]));
  EXPECT_EQ(app.playback.queue.group.files[static_cast<size_t>(GroupIndex())],
            test::kLibrary[static_cast<size_t>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrevInOrder,
    ::testing::Values(StepCase{"NoRepeatCrossesAFolder", kRepeatNone, 3, 2, true},
                      StepCase{"NoRepeatDoesNothingAtTheFirst", kRepeatNone, 0, 0, true},
                      StepCase{"RepeatAllWrapsToTheLast", kRepeatAll, 0, 5, true},
                      StepCase{"RepeatFolderWrapsToTheFolderEnd", kRepeatFolder, 3, 4, true},
                      StepCase{"RepeatFolderDoesNothingAtIndex0", kRepeatFolder, 0, 0, true},
                      StepCase{"RepeatOneRestarts", kRepeatOne, 4, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayQueueTest, PreviousRestartsFromThreeWholeSecondsAndGoesBackBefore) {
  for (uint32_t ms : {2900u, 3000u}) {
    SCOPED_TRACE(ms);
    // The queue is cleared so that each round starts from a fresh PlayLibraryAt.
    app.playback.queue.entries.clear();
    PlayLibraryAt(2);
    Run(ms);
    Queue().Prev();
    Run();
    // At 2900 ms Prev moves back to song 1; at 3000 ms it restarts song 2. Either way the position
    // is 0.
    EXPECT_EQ(Index(), ms < 3000 ? 1 : 2);
    EXPECT_EQ(player->get_currentPosition(), 0.0);
  }
}

TEST_F(PlayQueueTest, LastSongWithoutRepeatStopsAndPublishesNoSong) {
  PlayLibraryAt(5);
  Queue().LoadNorRMusic();
  Run();
  EXPECT_TRUE(app.playback.paused);
  EXPECT_FALSE(app.playback.currentSongPresent);
  EXPECT_EQ(player->Calls().back(), "stop");
  EXPECT_EQ(SettingDword(u"Status"), 1u);
  // With no song, the published title is a single space and the last synced value is empty.
  EXPECT_EQ(SettingString(u"CurrentTitle"), u" ");
  EXPECT_EQ(synced.back(), u"");
  // Play again with nothing loaded shuffles the whole library.
  Queue().PauseMusic();
  Run();
  EXPECT_FALSE(app.playback.paused);
  EXPECT_EQ(app.settings.PlayShuffle, kShuffleSongs);
  EXPECT_EQ(app.playback.queue.Count(), 6);
}

TEST_F(PlayQueueTest, PauseTogglesThePlayerAndTheStatusValue) {
  PlayLibraryAt(1);
  Queue().PauseMusic();
  EXPECT_TRUE(app.playback.paused);
  // Status is 1 while paused and 0 while playing; pausing does not move the index.
  EXPECT_EQ(SettingDword(u"Status"), 1u);
  EXPECT_EQ(player->Calls().back(), "pause");
  Queue().PauseMusic();
  EXPECT_FALSE(app.playback.paused);
  EXPECT_EQ(SettingDword(u"Status"), 0u);
  EXPECT_EQ(player->Calls().back(), "play");
  EXPECT_EQ(Index(), 1);
}

TEST_F(PlayQueueTest, TheEndOfASongPlaysTheNextAndAPendingSeekStaysWithItsSong) {
  PlayLibraryAt(0);
  PlayerEngineState& engine = app.playback.engine->State();
  engine.seekPending = true;
  engine.seekTarget = 95;
  player->EndMedia();
  Run();
  EXPECT_EQ(Index(), 1);
  // The song's end drops the pending 95 s seek, so after 2 s the next song is at 2 s.
  EXPECT_FALSE(engine.seekPending);
  Run(2000);
  EXPECT_EQ(app.playback.positionSeconds, 2u) << "the new song starts at its beginning, not at 95 s";
}

TEST_F(PlayQueueTest, AFileThatDisappearedIsSkipped) {
  PlayLibraryAt(0);
  // Removes the host file behind song 1, so the next step skips over it to song 2 and keeps
  // playing.
  std::filesystem::remove(device.Host(test::kLibrary[1]));
  Queue().LoadNorRMusic();
  Run();
  EXPECT_EQ(Index(), 2);
  EXPECT_FALSE(app.playback.paused);
}

TEST_F(PlayQueueTest, APathOutsideTheQueueLeavesItsPosition) {
  PlayLibraryAt(4);
  // A path that is not in the queue returns false and leaves the index at 4, so the next step
  // still goes to 5.
  EXPECT_FALSE(Queue().SetPlayMusic(u"\\Music\\Z\\gone.mp3"));
  EXPECT_EQ(Index(), 4);
  Queue().LoadNorRMusic();
  EXPECT_EQ(Index(), 5);
}

TEST_F(PlayQueueTest, AlbumStepsGoToTheFirstSongOfTheNextAndPreviousFolders) {
  struct Case {
    int32_t from;
    bool next;
    int32_t expected;
  };
  // From 1, next goes to folder 3–4; from 5 it wraps to 0. From 1, previous wraps to 5; from 4 and
  // 3 it goes to 0.
  for (Case c : {Case{1, true, 3}, Case{5, true, 0}, Case{4, false, 0}, Case{1, false, 5}, Case{3, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.from << (c.next ? " next" : " previous"));
    app.playback.queue.entries.clear();
    PlayLibraryAt(c.from, kRepeatAll);
    c.next ? Queue().NextFolderGroup() : Queue().PrevFolderGroup();
    EXPECT_EQ(Index(), c.expected);
    EXPECT_EQ(GroupIndex(), 0);
    EXPECT_EQ(LastUrl(), Utf8(test::kLibrary[static_cast<size_t>(c.expected)]));
  }
}

TEST_F(PlayQueueTest, ASubListSkipsTheFolderRules) {
  app.settings.RepeatAlbum = kRepeatFolder;
  // The sub-list order is songs 4, 0, 5, so queue index 1 holds library song 0.
  Queue().LoadListToQueue({test::kLibrary[4], test::kLibrary[0], test::kLibrary[5]});
  // The last song of folder B: in a chosen list, next goes on down the list instead of back to B.
  ASSERT_TRUE(Queue().SetPlayMusic(test::kLibrary[4]));
  Queue().LoadNorRMusic();
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(LastUrl(), Utf8(test::kLibrary[0]));
  // In a sub-list the album step acts as a plain next, from index 1 to 2.
  Queue().NextFolderGroup();  // as next
  EXPECT_EQ(Index(), 2);
}

TEST_F(PlayQueueTest, ModeButtonsCycleAndSkipFolderModesInASubList) {
  struct Case {
    bool subList;
    std::vector<int> repeats;
    std::vector<int> shuffles;
  };
  // In the full list repeat cycles 1, 2, 3, 0 and shuffle 1, 2, 0; a sub-list skips the value 2 in
  // both cycles.
  for (const Case& c : {Case{false, {1, 2, 3, 0}, {1, 2, 0}}, Case{true, {1, 3, 0}, {1, 0}}}) {
    app.playback.queue.subListMode = c.subList;
    std::vector<int> repeats, shuffles;
    for (size_t i = 0; i < c.repeats.size(); ++i) {
      Queue().CycleRepeat();
      repeats.push_back(app.settings.RepeatAlbum);
    }
    for (size_t i = 0; i < c.shuffles.size(); ++i) {
      Queue().CycleShuffle();
      shuffles.push_back(app.settings.PlayShuffle);
    }
    EXPECT_EQ(repeats, c.repeats);
    EXPECT_EQ(shuffles, c.shuffles);
  }
  std::vector<uint8_t> stored;
  // After the last cycle repeat is back at 0, and the device settings key stores it as the single
  // byte 0.
  device.SettingsKey().ReadBinary(u"RepeatAlbum", stored);
  EXPECT_EQ(stored, std::vector<uint8_t>{0});
}

}  // namespace
}  // namespace mivo
