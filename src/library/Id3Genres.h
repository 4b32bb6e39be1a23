// The numbered genres of ID3v1, which MP4 files also use in their "gnre" item.
#pragma once

#include <optional>
#include <string>

namespace mivo {

// Name of genre `index` (0 Blues, 1 Classic Rock, ...); nullopt past the standard list.
std::optional<std::u16string> Id3GenreName(unsigned index);

}  // namespace mivo
