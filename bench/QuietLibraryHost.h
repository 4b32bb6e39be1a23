// The library's host for benchmarks: no list views, no cursor, no player. Rebuilding the album table
// stops the album art worker's pass through the given function, as the program does.
#pragma once

#include <functional>

#include "library/LibraryHost.h"

namespace mivo::bench {

class QuietLibraryHost final : public LibraryHost {
 public:
  explicit QuietLibraryHost(std::function<void()> stopAlbumArtWork = {}) : stopAlbumArtWork_(std::move(stopAlbumArtWork)) {}
  void FullStop() override {}
  void ClearPlayList() override {}
  void ShowWaitCursor(bool) override {}
  void ShowSongsList() override {}
  void FillSongsList() override {}
  void EmptyListViews() override {}
  void RefillShownList() override {}
  void StopAlbumArtWork() override {
    if (stopAlbumArtWork_) stopAlbumArtWork_();
  }
  void PrepareDefaultCover(Album&) override {}

 private:
  std::function<void()> stopAlbumArtWork_;
};

}  // namespace mivo::bench
