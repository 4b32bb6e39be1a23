/*
 * Sorts paths and row entries by their text through SortByText, whose stable sort uses
 * SortsBefore, a case-insensitive CompareNoCase result below zero.
 */
#include "library/SongOrder.h"

#include "platform/CaseFold.h"

namespace mivo {

bool SortsBefore(std::u16string_view a, std::u16string_view b) { return platform::text::CompareNoCase(a, b) < 0; }

void SortPaths(std::vector<std::u16string>& paths) {
  SortByText(paths, [](const std::u16string& path) -> std::u16string_view { return path; });
}

void SortRows(std::vector<RowEntry>& rows) {
  SortByText(rows, [](const RowEntry& row) -> std::u16string_view { return row.text; });
}

}  // namespace mivo
