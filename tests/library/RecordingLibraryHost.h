// A library host that writes down what the library asks for ("fullStop", "wait", "arrow",
// "defaultCover", ...), in order; two of the requests can also be given work to do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "library/LibraryHost.h"
#include "library/LibraryState.h"

namespace mivo::test {

class RecordingLibraryHost : public LibraryHost {
 public:
  std::vector<std::string> calls;
  std::function<void()> onStopAlbumArtWork;
  std::function<void(Album&)> onPrepareDefaultCover;

  void FullStop() override { calls.emplace_back("fullStop"); }
  void ClearPlayList() override { calls.emplace_back("clearPlayList"); }
  void ShowWaitCursor(bool waiting) override { calls.emplace_back(waiting ? "wait" : "arrow"); }
  void ShowSongsList() override { calls.emplace_back("showSongsList"); }
  void FillSongsList() override { calls.emplace_back("fillSongsList"); }
  void EmptyListViews() override { calls.emplace_back("emptyListViews"); }
  void RefillShownList() override { calls.emplace_back("refillShownList"); }
  void StopAlbumArtWork() override {
    calls.emplace_back("stopAlbumArtWork");
    if (onStopAlbumArtWork) onStopAlbumArtWork();
  }
  void PrepareDefaultCover(Album& record0) override {
    calls.emplace_back("defaultCover");
    if (onPrepareDefaultCover) onPrepareDefaultCover(record0);
  }
};

}  // namespace mivo::test
