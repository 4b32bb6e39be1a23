/*
 * Maps UTF-16 code units to lower or upper case through two-level delta tables, and builds
 * case-insensitive comparison on the lowercase mapping.
 */
#include "platform/CaseFold.h"

#include <algorithm>

#include "platform/CaseFoldTables.h"

namespace mivo::platform::text {

char16_t ToLower(char16_t c) {
  // The high byte picks a block and the low byte an entry within it. The delta is added modulo
  // 2^16 by the cast.
  return static_cast<char16_t>(c + detail::kLowerDeltas[detail::kLowerBlockOf[c >> 8]][c & 0xFF]);
}

char16_t ToUpper(char16_t c) {
  return static_cast<char16_t>(c + detail::kUpperDeltas[detail::kUpperBlockOf[c >> 8]][c & 0xFF]);
}

std::u16string ToLower(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = ToLower(c);
  return out;
}

std::u16string ToUpper(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = ToUpper(c);
  return out;
}

// Identical units are skipped without mapping; the first lowered pair that differs decides. For
// example, "abc" against "ABD" gives -1 at c/d, and "ab" against "ABC" falls through to the length
// test, which gives -1.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    const char16_t lowerA = ToLower(a[i]);
    const char16_t lowerB = ToLower(b[i]);
    if (lowerA != lowerB) return lowerA < lowerB ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // Checking the lengths first skips the loop for strings that cannot be equal.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace mivo::platform::text
