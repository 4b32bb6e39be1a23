// The rows the library hands to a list view: each row's key is what the view gives back when the
// row is tapped (a folder path), its text is what it shows.
#pragma once

#include <string>
#include <vector>

namespace mivo {

struct LibraryRow {
  std::u16string key;
  std::u16string text;
};

struct LibraryList {
  std::u16string title;
  std::vector<LibraryRow> rows;
};

}  // namespace mivo
