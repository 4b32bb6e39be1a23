// AlbumArtWorker ("AF cache"): while the album flow is shown, fills every album record of the table
// that is not filled yet, so that the flow's covers are there when the user scrolls to them.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/WorkerThread.h"
#include "library/AlbumArtPass.h"
#include "library/LibraryState.h"
#include "platform/DeviceFileSystem.h"
#include "pixels/Display.h"

namespace mivo {

struct AlbumArtWorkerSetup {
  LibraryState& library;
  platform::DeviceFileSystem& files;
  const Display& display;
  AlbumArtPass& pass;
  const std::atomic<bool>& quitFlag;
  std::u16string programFolder;
  int coverSize = 0;       // the skin's cover size
  bool textures = false;   // the album flow draws with OpenGL ES textures
  bool rawPicture = true;  // "FastAlbumPic"
  // With textures: the centre album was just filled. Runs on the worker: it may only post.
  std::function<void()> centreFilled;
};

// The thread procedure: waits for work or stop; each work signal runs one pass over the table,
// logging "AF cache start", "AF cacheing %d" per album and "AF cache end %d". The table must not be
// rebuilt during a pass (AlbumArtPass::AbortAndWait first).
void RunAlbumArtWorker(const AlbumArtWorkerSetup& setup, WorkerEvents& events);

}  // namespace mivo
