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
};

}  // namespace mivo
