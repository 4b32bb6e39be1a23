// PLS playlists: the section and key lookups.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/PlaylistParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mivo::ParsePls(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
