/*
 * Cuts at the last backslash: "\Music\Rock" gives "\Music"; "\Music" or a path without a backslash
 * gives "\".
 */
#include "library/LibraryState.h"

namespace mivo {

std::u16string ParentFolderOf(std::u16string_view folder) {
  size_t cut = folder.rfind(u'\\');
  if (cut == std::u16string_view::npos || cut == 0) return u"\\";
  return std::u16string(folder.substr(0, cut));
}

}  // namespace mivo
