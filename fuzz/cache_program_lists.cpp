// The program folder's cache files: "mivo.bpt" and "mivo.blt" (path lists) and "mivo.plt" (the play
// list), with the album folders derived from what was read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/LibraryCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<mivo::RowEntry> albums;
  if (const auto paths = mivo::ParsePathList(bytes)) mivo::DeriveAlbumFolders(*paths, albums);
  mivo::ParsePlayList(bytes);
  return 0;
}
