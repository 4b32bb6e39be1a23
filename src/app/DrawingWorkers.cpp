#include "app/DrawingWorkers.h"

#include "app/AppState.h"
#include "library/AlbumArtWorker.h"
#include "ui/ListDrawWorker.h"

namespace mivo {

namespace {

// A display of the screen's pixel format only: the workers decode into that format, and must not
// read the main thread's display while it is being turned or redrawn.
Display FormatOnlyDisplay(const AppState& app) {
  Display display;
  display.SetUpBackBuffer(1, 1, app.presentation.display.pixelFormat());
  return display;
}

}  // namespace

void RunProgramAlbumArtWorker(AppState& app, WorkerEvents& events) {
  const Display display = FormatOnlyDisplay(app);
  // With OpenGL ES textures the centre cover's new art is uploaded by the flow's next redraw (timer
  // 1029), which notices the album's art has come in: the worker need not post anything.
  const AlbumArtWorkerSetup setup{app.library,
                                  app.device.Files(),
                                  display,
                                  app.workers.albumArtPass,
                                  app.workers.QuitFlag,
                                  app.process.programFolder,
                                  app.presentation.layout.flowCover,
                                  FlowDrawsWithOpenGl(app.presentation),
                                  app.settings.FastAlbumPic != 0,
                                  {}};
  RunAlbumArtWorker(setup, events);
}

void RunProgramListDrawWorker(AppState& app, WorkerEvents& events) {
  const Display display = FormatOnlyDisplay(app);
  const ListDrawWorkerSetup setup{app.device.Files(),       display,
                                  app.workers.listDrawRequest, app.workers.QuitFlag,
                                  app.process.programFolder, app.presentation.layout.smallCover,
                                  app.settings.FastAlbumPic != 0};
  RunListDrawWorker(setup, events);
}

}  // namespace mivo
