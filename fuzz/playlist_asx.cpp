// ASX playlists: the reference lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/PlaylistParsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes go in as they are, with no copy or terminator, and the parsed result is dropped.
  mivo::ParseAsx(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
