// Base64 text (RFC 4648, standard alphabet), as Ogg comments carry embedded pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mivo {

// The bytes the text encodes. Padding is optional; nullopt for a character outside the alphabet,
// text after the padding, or a length no encoder produces (one character left over).
std::optional<std::vector<uint8_t>> DecodeBase64(std::span<const uint8_t> text);

}  // namespace mivo
