// Any bytes as "lang.ini": every lookup must stay inside its capacity and stop at a carriage return.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/LanguageStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mivo::LanguageFile file(std::string_view(reinterpret_cast<const char*>(data), size));
  mivo::LanguageStrings strings = mivo::ReadLanguageStrings(&file, true);
  if (strings.LibraryHints.size() > 79 || strings.Shuffle.size() > 19 || strings.Up.size() > 29) std::abort();
  for (size_t capacity : {0, 1, 2, 20, 300}) {
    std::u16string text = file.Lookup(u"s_More=", u"More", capacity);
    if (text.size() + 1 > (capacity == 0 ? 1 : capacity) || text.find(u'\r') != std::u16string::npos) std::abort();
  }
  return 0;
}
