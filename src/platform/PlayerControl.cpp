/*
 * Looks up one of the item's three tags by a case-insensitive name; any other name gives an empty
 * string.
 */
#include "platform/PlayerControl.h"

#include "platform/CaseFold.h"

namespace mivo::platform {

std::u16string Media::getItemInfo(std::u16string_view name) const {
  if (text::EqualsNoCase(name, u"Title")) return title;
  if (text::EqualsNoCase(name, u"Album")) return album;
  if (text::EqualsNoCase(name, u"Artist")) return artist;
  return {};
}

}  // namespace mivo::platform
