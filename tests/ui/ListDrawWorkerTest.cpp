#include "ui/ListDrawWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "library/AlbumArtFixture.h"
#include "pixels/RawSurfaceFile.h"

namespace mivo {
namespace {

using test::SolidJpeg;
using test::TaggedMp3;

class ListDrawWorkerTest : public test::AlbumArtFixture {
 protected:
  void Prepare(std::u16string_view folder) { PrepareListRow(setup, tags, pictures, folder); }
  Surface StoredThumbnail(std::string_view folder) {
    Surface thumbnail;
    uint64_t time = 0;
    LoadRaw(thumbnail, temp.path() / "fs" / folder / "mivo3.tag", time);
    return thumbnail;
  }

  ListDrawRequest request;
  std::atomic<bool> quit{false};
  ListDrawWorkerSetup setup{files, display, request, quit, u"\\Program", 6, true};
};

TEST_F(ListDrawWorkerTest, ARowWithoutTextsGetsTextsAndAThumbnailOfItsCover) {
  Put("Music/A/cover.jpg", SolidJpeg(test::kBlue, 24, 12));
  Put("Music/A/01.mp3", TaggedMp3("Album A", "Artist A", SolidJpeg(test::kRed)));
  Prepare(u"\\Music\\A");
  EXPECT_EQ(StoredTexts("Music/A"), std::make_pair(std::string("Album A"), std::string("Artist A")));
  const Surface thumbnail = StoredThumbnail("Music/A");
  EXPECT_EQ(thumbnail.width(), 12);  // shrunk to cover the 6 × 6 box
  EXPECT_EQ(thumbnail.height(), 6);
  EXPECT_GT(test::CentreColour(thumbnail).b, 200);
  EXPECT_FALSE(HostExists("Music/A/folder.jpg"));
}

TEST_F(ListDrawWorkerTest, AnEmbeddedPictureIsKeptAsFolderJpgAndShown) {
  const std::string embedded = SolidJpeg(test::kRed);
  Put("Music/B/01.mp3", TaggedMp3("", "", embedded));
  Prepare(u"\\Music\\B");
  EXPECT_EQ(StoredTexts("Music/B"), std::make_pair(std::string("B"), std::string()));
  EXPECT_EQ(Get("Music/B/folder.jpg"), embedded);
  EXPECT_GT(test::CentreColour(StoredThumbnail("Music/B")).r, 200);
  // The list worker's extraction file is its own, not the album flow's.
  EXPECT_TRUE(HostExists("Program/mivold.bmp"));
  EXPECT_FALSE(HostExists("Program/mivoaf.bmp"));
}

// The album art worker writes "mivo1.tag" but no thumbnail: such a folder still gets its row picture
// from its picture file, and its texts stay as they were written.
TEST_F(ListDrawWorkerTest, AFolderWhoseTextsAnotherWorkerWroteStillGetsItsThumbnail) {
  Put("Music/C/cover.jpg", SolidJpeg(test::kBlue));
  Put("Music/C/01.mp3", TaggedMp3("Other", "Tags", ""));
  Put("Music/C/mivo1.tag", EncodeAlbumTexts(u"C", u"D"));
  Prepare(u"\\Music\\C");
  EXPECT_EQ(StoredTexts("Music/C"), std::make_pair(std::string("C"), std::string("D")));
  EXPECT_GT(test::CentreColour(StoredThumbnail("Music/C")).b, 200);

  Put("Music/E/01.mp3", TaggedMp3("E", "", ""));
  Put("Music/E/mivo1.tag", EncodeAlbumTexts(u"E", u""));
  Prepare(u"\\Music\\E");
  EXPECT_FALSE(HostExists("Music/E/mivo3.tag")) << "no picture file: no thumbnail";
}

TEST_F(ListDrawWorkerTest, WakingTheWorkerPreparesTheRowsAndClearsBusy) {
  Put("Music/A/cover.jpg", SolidJpeg(test::kBlue));
  Put("Music/A/01.mp3", TaggedMp3("A", "", ""));
  Put("Music/B/01.mp3", TaggedMp3("B", "", ""));
  WorkerEvents events;
  std::thread worker([&] { RunListDrawWorker(setup, events); });
  // A pulse is lost until the worker waits: repeat it until the rows are there.
  bool done = false;
  for (int i = 0; i < 6000 && !done; ++i) {
    WakeListDrawWorker(request, {u"\\Music\\A", u"", u"\\Music\\B"}, events);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    done = !request.busy.load() && HostExists("Music/B/mivo1.tag");
  }
  quit.store(true);
  events.stop.Set();
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_TRUE(HostExists("Music/A/mivo3.tag"));
  EXPECT_FALSE(HostExists("Music/B/mivo3.tag"));  // no picture, no thumbnail
}

}  // namespace
}  // namespace mivo
