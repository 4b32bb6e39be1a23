#include "library/AlbumArtWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "library/AlbumArtFixture.h"
#include "library/AlbumTable.h"

namespace mivo {
namespace {

using test::SolidJpeg;
using test::TaggedMp3;
using test::Utf8;

class AlbumArtWorkerTest : public test::AlbumArtFixture {
 protected:
  void AddAlbums(int count, bool withCover) {
    for (int i = 1; i <= count; ++i) {
      const std::string folder = "Music/A" + std::to_string(i);
      Put(folder + "/01.mp3", TaggedMp3("Album " + std::to_string(i), "Artist", ""));
      if (withCover) Put(folder + "/cover.jpg", SolidJpeg(test::kRed));
      library.AlbumFolders.push_back({u"\\Music\\A" + std::u16string(platform::text::FromUtf8(std::to_string(i)))});
    }
    host.onStopAlbumArtWork = [this] { pass.AbortAndWait(); };
    AssignAF(library, host);
  }

  void StartWorker() {
    thread = std::thread([this] { RunAlbumArtWorker(setup, events); });
  }
  void StopWorker() {
    quit.store(true);
    events.stop.Set();
    thread.join();
  }
  // Waits (generously: the tests run in parallel under sanitizers) for a line of the log.
  bool Logged(const std::string& line) {
    for (int i = 0; i < 6000; ++i) {
      const auto lines = Utf8(log.Messages());
      if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The worker resets its work event before it waits, so a signal given before that is lost: it is
  // repeated until a pass starts.
  bool StartPass() {
    pass.Allow();
    for (int i = 0; i < 6000; ++i) {
      events.work.Set();
      const auto lines = Utf8(log.Messages());
      if (std::find(lines.begin(), lines.end(), "AF cache start") != lines.end()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  AlbumArtPass pass;
  std::atomic<bool> quit{false};
  WorkerEvents events;
  AlbumArtWorkerSetup setup{library, files, display, pass, quit, u"\\Program", kCover, false, true, {}};
  std::thread thread;
};

TEST_F(AlbumArtWorkerTest, OnePassFillsEveryAlbumButTheCentreOneAndLogsEachStep) {
  AddAlbums(3, false);
  pass.centreAlbum.store(2);
  StartWorker();
  ASSERT_TRUE(StartPass());
  ASSERT_TRUE(Logged("AF cache end 4"));
  StopWorker();

  // Records past the album folders (the table holds at least six) have no folder and are skipped.
  EXPECT_EQ(library.AlbumTable.size(), 6u);
  EXPECT_EQ(library.AlbumTable[1].artCached, 1);
  EXPECT_EQ(library.AlbumTable[2].artCached, 0);
  EXPECT_EQ(library.AlbumTable[3].artCached, 1);
  EXPECT_EQ(Utf8({library.AlbumTable[3].title})[0], "Album 3");
  EXPECT_TRUE(HostExists("Music/A1/mivo1.tag"));
  EXPECT_FALSE(HostExists("Music/A2/mivo1.tag"));
  // This worker keeps no thumbnails on disk.
  EXPECT_FALSE(HostExists("Music/A1/mivo3.tag"));
  // The first pass's lines (a repeated start signal may have run a second one).
  std::vector<std::string> steps;
  for (const std::string& line : Utf8(log.Messages())) {
    if (line.starts_with("AF cach")) steps.push_back(line);
    if (line.starts_with("AF cache end")) break;
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"AF cache start", "AF cacheing 1", "AF cacheing 2", "AF cacheing 3",
                                             "AF cache end 4"}));
}

TEST_F(AlbumArtWorkerTest, WithTexturesTheCentreAlbumIsFilledAndAnnounced) {
  AddAlbums(2, true);
  pass.centreAlbum.store(2);
  std::atomic<int> announced{0};
  setup.textures = true;
  setup.centreFilled = [&] { announced.fetch_add(1); };
  StartWorker();
  ASSERT_TRUE(StartPass());
  ASSERT_TRUE(Logged("AF cache end 3"));
  StopWorker();
  EXPECT_EQ(library.AlbumTable[2].artCached, 1);
  EXPECT_EQ(library.AlbumTable[2].thumbnail.width(), kCover);
  EXPECT_EQ(announced.load(), 1);
}

TEST_F(AlbumArtWorkerTest, RebuildingTheTableEndsThePassFirst) {
  AddAlbums(40, true);
  StartWorker();
  ASSERT_TRUE(StartPass());
  AssignAF(library, host);  // ends the pass and waits for the worker to leave the table
  EXPECT_FALSE(pass.Running());
  EXPECT_EQ(library.AlbumTable.size(), 41u);
  StopWorker();
}

TEST_F(AlbumArtWorkerTest, StopEndsAnIdleWorkerAndAFinishedRecordIsNotRedone) {
  AddAlbums(1, false);
  library.AlbumTable[1].artCached = 2;
  library.AlbumTable[1].title = u"main thread";
  StartWorker();
  ASSERT_TRUE(StartPass());
  ASSERT_TRUE(Logged("AF cache end 2"));
  EXPECT_EQ(library.AlbumTable[1].title, u"main thread");
  StopWorker();
  EXPECT_FALSE(HostExists("Music/A1/mivo1.tag"));
}

// A rebuild of the table that comes between the worker's wake-up and the start of its pass must keep
// the pass from starting: the worker would otherwise walk the table while it is rebuilt.
TEST(AlbumArtPassGate, AnAbortAfterTheSignalKeepsThePassFromStartingUntilAllowedAgain) {
  AlbumArtPass pass;
  pass.Allow();
  pass.AbortAndWait();  // the rebuild: no pass is running, so it returns at once
  EXPECT_FALSE(pass.Begin());
  EXPECT_FALSE(pass.Running());
  pass.Allow();  // the next signal
  ASSERT_TRUE(pass.Begin());
  EXPECT_TRUE(pass.Running());
  std::thread rebuild([&] { pass.AbortAndWait(); });
  pass.End();
  rebuild.join();
  EXPECT_FALSE(pass.Running());
  EXPECT_FALSE(pass.Begin());
}

}  // namespace
}  // namespace mivo
