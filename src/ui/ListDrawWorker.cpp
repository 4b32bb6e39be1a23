#include "ui/ListDrawWorker.h"

#include "library/AlbumArt.h"
#include "library/AlbumCache.h"
#include "library/WorkerWait.h"
#include "platform/PictureDecoder.h"

namespace mivo {

namespace {

constexpr std::u16string_view kAlbumTextsName = u"mivo1.tag";
constexpr std::u16string_view kThumbnailName = u"mivo3.tag";

// Step a: the texts, and the picture the row will show; empty when there is none.
std::u16string PrepareTexts(const ListDrawWorkerSetup& setup, TagReader& tags, std::u16string_view folder) {
  const std::u16string temporaryFile = TemporaryPicturePath(setup.programFolder, kListDrawPictureFile);
  std::u16string picture;
  const bool found = FindAlbumArt(setup.files, folder, picture, temporaryFile);
  Album album;
  album.folderPath = folder;
  WriteAlbumTextsFromFirstSong(setup.files, tags, album, found, temporaryFile, setup.rawPicture);
  if (found) return picture;
  if (!setup.files.Exists(temporaryFile)) return {};
  SaveFolderPicture(setup.files, temporaryFile, folder);
  // The folder's own picture when it is there now; else the extracted one, which still shows.
  std::u16string saved = PathInFolder(folder, kFolderPictureName);
  return setup.files.Exists(saved) ? saved : temporaryFile;
}

void RunPass(const ListDrawWorkerSetup& setup, TagReader& tags, PictureContext& pictures) {
  for (const std::u16string& folder : setup.request.Rows()) {
    if (setup.quitFlag.load()) return;
    if (folder.empty()) continue;
    PrepareListRow(setup, tags, pictures, folder);
    setup.request.preparedRows.fetch_add(1);
  }
}

}  // namespace

void PrepareListRow(const ListDrawWorkerSetup& setup, TagReader& tags, PictureContext& pictures,
                    std::u16string_view folder) {
  if (setup.files.Exists(PathInFolder(folder, kThumbnailName))) return;
  std::u16string picture;
  if (!setup.files.Exists(PathInFolder(folder, kAlbumTextsName))) {
    picture = PrepareTexts(setup, tags, folder);
  } else {
    // The texts were written by someone else (the album art worker writes no thumbnail): the row
    // still gets its small cover when the folder has a picture, which that worker kept as
    // "folder.jpg" when it came from the tags.
    const std::u16string temporaryFile = TemporaryPicturePath(setup.programFolder, kListDrawPictureFile);
    if (!FindAlbumArt(setup.files, folder, picture, temporaryFile)) picture.clear();
  }
  if (picture.empty()) return;
  Surface thumbnail;
  const int size = setup.rowPictureSize;
  if (LoadPicture(pictures, thumbnail, picture, kFitThumbnail, size, size)) {
    WriteThumbnail(folder, thumbnail, setup.files);
  }
}

void RunListDrawWorker(const ListDrawWorkerSetup& setup, WorkerEvents& events) {
  // Its own reader and decoder: nothing of the tag reader's or the decoder's state is shared.
  TagReader tags(setup.files);
  platform::PictureDecoder decoder;
  PictureContext pictures{setup.display, setup.files, decoder};
  while (!setup.quitFlag.load() && WaitForWork(events) == WorkerWake::Work) {
    setup.request.busy.store(true);
    RunPass(setup, tags, pictures);
    setup.request.busy.store(false);
  }
}

void WakeListDrawWorker(ListDrawRequest& request, std::vector<std::u16string> folders, WorkerEvents& events) {
  if (request.busy.load()) return;
  request.SetRows(std::move(folders));
  events.work.Pulse();
}

}  // namespace mivo
