#include "library/AlbumArtWorker.h"

#include "platform/DebugLog.h"
#include "library/AlbumArt.h"
#include "library/TagReader.h"
#include "library/WorkerWait.h"
#include "platform/PictureDecoder.h"

namespace mivo {

namespace {

bool ShouldLeave(const AlbumArtWorkerSetup& setup) {
  return setup.pass.AbortRequested() || setup.quitFlag.load();
}

// Albums 1..AlbumCount of the table. The count is taken from the table itself, whose records past
// the album folders have no folder: the folder list may be changing under a scan on the main
// thread, the table may not.
size_t RunPass(const AlbumArtWorkerSetup& setup, AlbumArtContext& context) {
  const std::vector<Album>& table = setup.library.AlbumTable;
  size_t i = 1;
  for (; !ShouldLeave(setup) && i < table.size() && !table[i].folderPath.empty(); ++i) {
    Album& album = setup.library.AlbumTable[i];
    if (ArtCachedOf(album) != kArtNotCached) continue;
    const bool centre = static_cast<size_t>(setup.pass.centreAlbum.load()) == i;
    if (setup.textures) {
      CacheAlbumArt(context, album, table[0]);
      if (centre && setup.centreFilled) setup.centreFilled();
    } else if (!centre) {
      CacheAlbumArt(context, album, table[0]);
    }
    DebugLine(u"AF cacheing %d", i);
  }
  return i;
}

}  // namespace

void RunAlbumArtWorker(const AlbumArtWorkerSetup& setup, WorkerEvents& events) {
  // This thread's own reader and decoder: the tag reader's AAC state and the decoder's buffers are
  // never shared with the main thread.
  TagReader tags(setup.files);
  platform::PictureDecoder decoder;
  PictureContext pictures{setup.display, setup.files, decoder};
  AlbumArtContext context{setup.files,
                          tags,
                          pictures,
                          TemporaryPicturePath(setup.programFolder, kAlbumArtWorkerPictureFile),
                          setup.pass.records(),
                          setup.coverSize,
                          setup.textures,
                          setup.rawPicture};
  while (!setup.quitFlag.load() && WaitForWork(events) == WorkerWake::Work) {
    if (!setup.pass.Begin()) continue;
    DebugLine(u"AF cache start");
    const size_t reached = RunPass(setup, context);
    DebugLine(u"AF cache end %d", reached);
    setup.pass.End();
  }
}

}  // namespace mivo
