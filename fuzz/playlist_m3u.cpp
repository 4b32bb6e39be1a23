// M3U playlists, in the ANSI code page and as UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/PlaylistParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mivo::ParseM3u(bytes, false);
  mivo::ParseM3u(bytes, true);
  return 0;
}
