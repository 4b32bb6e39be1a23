// The program's four worker threads, their events and what they share with the main thread.
#pragma once

#include <atomic>

#include "library/AlbumArtPass.h"
#include "platform/WorkerThread.h"
#include "ui/ListDrawRequest.h"

namespace mivo {

// Declared so that each thread goes before the flags and requests it looks at.
struct WorkerThreads {
  std::atomic<bool> QuitFlag{false};
  AlbumArtPass albumArtPass;        // the album art worker's abort flag
  ListDrawRequest listDrawRequest;  // the list worker's rows and busy flag
  Worker albumArt;
  Worker listDraw;
  StopEventThread powerWatch;
  StopEventThread shakePoll;

  // Tells every thread to stop and waits for each; nothing is left running. Shutdown has stopped
  // them in its order already; this is for a program state let go without one.
  void StopAll() {
    QuitFlag.store(true);
    StopWorker(albumArt, false);
    StopWorker(listDraw, false);
    StopStopEventThread(powerWatch);
    StopStopEventThread(shakePoll);
  }
};

}  // namespace mivo
