// ListDrawWorker: prepares what the album and artist lists show beside each album row, its title and
// artist ("mivo1.tag") and its small cover ("mivo3.tag"), so that drawing a row only reads files.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/WorkerThread.h"
#include "library/TagReader.h"
#include "platform/DeviceFileSystem.h"
#include "ui/ListDrawRequest.h"
#include "pixels/Picture.h"

namespace mivo {

struct ListDrawWorkerSetup {
  platform::DeviceFileSystem& files;
  const Display& display;
  ListDrawRequest& request;
  const std::atomic<bool>& quitFlag;
  std::u16string programFolder;
  int rowPictureSize = 0;  // the list's row picture size R
  bool rawPicture = true;  // "FastAlbumPic"
};

// The thread procedure: one pass over the requested rows per work signal, with the busy flag set.
void RunListDrawWorker(const ListDrawWorkerSetup& setup, WorkerEvents& events);

// One row's folder: without "mivo1.tag", its texts from the first music file's tags (the picture
// extracted when the folder has none, and kept as "folder.jpg"), then "mivo3.tag" from the cover.
// A folder that already has "mivo1.tag" keeps it and still gets "mivo3.tag" when it has a picture
// file; a folder with "mivo3.tag" is left as it is.
void PrepareListRow(const ListDrawWorkerSetup& setup, TagReader& tags, PictureContext& pictures,
                    std::u16string_view folder);

// Main thread, on switching to the album list or an artist's album list: hands over the rows and
// wakes the worker unless it is busy.
void WakeListDrawWorker(ListDrawRequest& request, std::vector<std::u16string> folders, WorkerEvents& events);

}  // namespace mivo
