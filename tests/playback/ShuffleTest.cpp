// Song and album shuffle with the play history: cycles, stepping back and forward through what was
// heard, and the folder-bound draws.
#include "playback/Shuffle.h"

#include <set>

#include "QueueFixture.h"

namespace mivo {
namespace {

using test::QueueFixture;

class ShuffleTest : public QueueFixture {
 protected:
  // Next, with the clock moved on so that each draw is seeded differently.
  int32_t Next() {
    // Run takes milliseconds here, as Run(95'000) did for 95 seconds, so each draw starts 37 ms
    // later.
    Run(37);
    Queue().LoadNorRMusic();
    Run();
    return Index();
  }
  // No clock move: stepping back replays history rather than drawing, so no new seed is needed.
  int32_t Previous() {
    Queue().Prev();
    Run();
    return Index();
  }
};

TEST_F(ShuffleTest, SongShufflePlaysEverySongOnceThenStartsANewCycle) {
  PlayLibraryAt(2, kRepeatAll, kShuffleSongs);
  // With six songs starting at index 2, five more Nexts must hear all six once each; the identity
  // counter then equals 6.
  std::set<int32_t> heard = {Index()};
  for (int i = 1; i < 6; ++i) heard.insert(Next());
  EXPECT_EQ(heard.size(), 6u);
  EXPECT_EQ(app.playback.queue.identityCounter, 6);
  // The seventh draw starts a new cycle: the counter restarts at 1 and only one entry carries a
  // play mark.
  Next();
  EXPECT_EQ(app.playback.queue.identityCounter, 1) << "a new cycle";
  int marked = 0;
  for (const QueueEntry& entry : app.playback.queue.entries) marked += entry.playMark;
  EXPECT_EQ(marked, 1) << "only the first song of the new cycle has played in it";
}

TEST_F(ShuffleTest, SongShuffleWithoutRepeatStopsAfterTheCycle) {
  PlayLibraryAt(0, kRepeatNone, kShuffleSongs);
  for (int i = 1; i < 6; ++i) Next();
  // The seventh Next finds every song played and no repeat, so playback stops instead of starting
  // a new cycle.
  Next();
  EXPECT_TRUE(app.playback.paused);
  EXPECT_FALSE(app.playback.currentSongPresent);
}

TEST_F(ShuffleTest, PreviousKTimesThenNextKTimesReplaysTheSameSongs) {
  PlayLibraryAt(1, kRepeatAll, kShuffleSongs);
  std::vector<int32_t> played = {Index()};
  for (int i = 0; i < 4; ++i) played.push_back(Next());
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    std::vector<int32_t> back;
    for (int i = 0; i < k; ++i) back.push_back(Previous());
    std::vector<int32_t> forward;
    for (int i = 0; i < k; ++i) forward.push_back(Next());
    // `played` holds five indices p0..p4. For k=2, going back gives p3 then p2 and going forward
    // gives p3 then p4. Each round ends on p4 again, so the next k starts from the same place.
    const std::vector<int32_t> expectedBack(played.rbegin() + 1, played.rbegin() + 1 + k);
    const std::vector<int32_t> expectedForward(played.end() - k, played.end());
    EXPECT_EQ(back, expectedBack);
    EXPECT_EQ(forward, expectedForward);
  }
}

TEST_F(ShuffleTest, PreviousAtTheStartOfACycleStopsOrWrapsByTheRepeatMode) {
  PlayLibraryAt(4, kRepeatNone, kShuffleSongs);
  // With no repeat, Previous at the first song of a cycle stops with no song.
  Previous();
  EXPECT_TRUE(app.playback.paused);
  EXPECT_FALSE(app.playback.currentSongPresent);

  // Emptied so that the second PlayLibraryAt builds a fresh queue with no history.
  app.playback.queue.entries.clear();
  PlayLibraryAt(4, kRepeatAll, kShuffleSongs);
  const size_t loads = Loads();
  Previous();
  EXPECT_EQ(Loads(), loads + 1) << "the song stamped with the queue count, or a drawn one";
  EXPECT_NE(Index(), 4);
  EXPECT_FALSE(app.playback.paused);
}

TEST_F(ShuffleTest, SwitchingAlbumShuffleOnMidAlbumMakesTheEarlierSongsHistory) {
  PlayLibraryAt(2);
  const size_t loads = Loads();
  // Two steps through the shuffle modes; the ASSERT confirms they end on album shuffle.
  Queue().CycleShuffle();
  Queue().CycleShuffle();
  ASSERT_EQ(app.settings.PlayShuffle, kShuffleAlbums);
  const auto& entries = app.playback.queue.entries;
  // The two songs before the current one become history: identities 1 and 2, both marked played,
  // and the counter moves on to 3.
  EXPECT_EQ(entries[0].playIdentity, 1);
  EXPECT_EQ(entries[1].playIdentity, 2);
  EXPECT_EQ(entries[0].playMark, 1);
  EXPECT_EQ(entries[1].playMark, 1);
  EXPECT_EQ(app.playback.queue.identityCounter, 3);
  EXPECT_EQ(Loads(), loads) << "the current song keeps playing";
  EXPECT_EQ(Index(), 2);
}

TEST_F(ShuffleTest, AlbumShuffleFinishesTheAlbumThenStartsAnotherFromItsFirstSong) {
  PlayLibraryAt(3, kRepeatAll, kShuffleAlbums);
  app.screen.screen = ScreenState::Songs;
  EXPECT_EQ(Next(), 4);
  // Index 4 ends the album that index 3 is on. The next draw must be 0 or 5, the first songs of
  // the other albums (index 0's folder runs to 2, and index 5 stands alone).
  const int32_t next = Next();
  EXPECT_TRUE(next == 0 || next == 5) << next;
  EXPECT_EQ(GroupIndex(), 0);
}

TEST_F(ShuffleTest, RepeatFolderDrawsOnlyInsideTheFolderAndASingleSongRepeats) {
  PlayLibraryAt(0, kRepeatFolder, kShuffleSongs);
  // Index 0's folder holds indices 0 to 2, so every draw stays below 3.
  for (int i = 0; i < 8; ++i) EXPECT_LT(Next(), 3);

  app.playback.queue.entries.clear();
  PlayLibraryAt(5, kRepeatFolder, kShuffleSongs);
  // Index 5 is alone in its folder, so each Next plays it again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Next(), 5);
}

TEST_F(ShuffleTest, ADrawnSongAlreadyPlayedGivesWayToTheNextUnplayedOne) {
  PlayLibraryAt(0, kRepeatAll, kShuffleSongs);
  // Every song but index 2 is marked played, so whichever song is drawn, the one loaded must be 2.
  for (QueueEntry& entry : app.playback.queue.entries) entry.playMark = 1;
  app.playback.queue.entries[2].playMark = 0;
  Queue().ShuffleChoice().LoadRandomMusic(1, +1, false);
  EXPECT_EQ(Index(), 2);
}

TEST_F(ShuffleTest, PlayWithNothingLoadedShufflesTheWholeLibrary) {
  // With nothing loaded, pause-or-play acts as play: it queues the whole library (6 songs, not a
  // sub-list) and switches song shuffle on.
  Queue().PauseMusic();
  Run();
  EXPECT_EQ(app.playback.queue.Count(), 6);
  EXPECT_FALSE(app.playback.queue.subListMode);
  EXPECT_EQ(app.settings.PlayShuffle, kShuffleSongs);
  EXPECT_FALSE(app.playback.paused);
  EXPECT_EQ(app.screen.screen, ScreenState::NowPlaying);
}

}  // namespace
}  // namespace mivo
