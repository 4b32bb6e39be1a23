// The texts and numbers a music file's tags give for the lists and the Now Playing screen.
#pragma once

#include <cstdint>
#include <string>

namespace mivo {

// Longest tag text kept, in UTF-16 code units (the stored field holds 255 with its terminator).
inline constexpr size_t kTagTextCapacity = 254;

struct TagInfo {
  std::u16string title;
  std::u16string artist;
  std::u16string album;
  std::u16string comment;
  std::u16string genre;
  int32_t year = 0;
  int32_t track = 0;
};

}  // namespace mivo
