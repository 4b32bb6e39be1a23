#include "library/Base64.h"

#include <array>

namespace mivo {
namespace {

constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeValues() {
  std::array<uint8_t, 256> values{};
  values.fill(kInvalid);
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (uint8_t i = 0; i < 64; ++i) values[static_cast<uint8_t>(kAlphabet[i])] = i;
  return values;
}
constexpr std::array<uint8_t, 256> kValues = MakeValues();

}  // namespace

std::optional<std::vector<uint8_t>> DecodeBase64(std::span<const uint8_t> text) {
  size_t length = text.size();
  // At most two padding characters, and only at the end.
  for (int i = 0; i < 2 && length > 0 && text[length - 1] == '='; ++i) --length;
  if (length % 4 == 1) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(length / 4 * 3 + 2);
  uint32_t bits = 0;
  int count = 0;
  for (size_t i = 0; i < length; ++i) {
    uint8_t value = kValues[text[i]];
    if (value == kInvalid) return std::nullopt;
    bits = ((bits << 6) | value) & 0xFFFFFFu;  // only the last few bits are still to be used
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return bytes;
}

}  // namespace mivo
