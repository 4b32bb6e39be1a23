// The album folders' text caches: "mivo1.tag" (title and artist) and "mivo2.tag" (song rows).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "library/AlbumCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string title, artist;
  mivo::ParseAlbumTexts(bytes, title, artist);
  mivo::ParseAlbumSongs(bytes);
  return 0;
}
