// The library's one order: texts compared character by character after case folding, the first
// differing character deciding and a prefix sorting first. Sorting is stable, so texts that differ
// only in case keep the order they came in. Albums, songs, browser rows and album list rows all
// sort this way; because album order is by full path, an artist's albums lie next to each other.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryState.h"

namespace mivo {

bool SortsBefore(std::u16string_view a, std::u16string_view b);

// Stable sort of any list by the text that `textOf` gives for an element.
template <class T, class TextOf>
void SortByText(std::vector<T>& items, TextOf textOf) {
  std::stable_sort(items.begin(), items.end(),
                   [&textOf](const T& a, const T& b) { return SortsBefore(textOf(a), textOf(b)); });
}

void SortPaths(std::vector<std::u16string>& paths);
void SortRows(std::vector<RowEntry>& rows);

}  // namespace mivo
