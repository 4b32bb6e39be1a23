/*
 * Formats a time by walking the picture in runs of one repeated character: a letter run becomes a
 * field, padded to two digits when it is two or more long; quoted text is copied as it is, and any
 * other run is copied unchanged. HostTimePicture reads the locale's LC_TIME time format and
 * chooses a 12-hour or a 24-hour picture.
 */
#include "platform/TimePicture.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

namespace mivo::platform {

namespace {

// Only values below 10 are padded, and the ASCII digits from std::to_string widen directly to
// char16_t.
void AppendNumber(std::u16string& out, int value, bool twoDigits) {
  if (twoDigits && value < 10) out += u'0';
  for (char c : std::to_string(value)) out += static_cast<char16_t>(c);
}

}  // namespace

std::u16string FormatTimePicture(const LocalTime& time, std::u16string_view picture) {
  std::u16string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    const bool two = run >= 2;
    switch (c) {
      case u'h': {
        // Hour 0 gives 12, and hour 13 gives 1 (01 with hh).
        const int hour = time.hour % 12;
        AppendNumber(out, hour == 0 ? 12 : hour, two);
        break;
      }
      case u'H':
        AppendNumber(out, time.hour, two);
        break;
      case u'm':
        AppendNumber(out, time.minute, two);
        break;
      case u's':
        AppendNumber(out, time.second, two);
        break;
      case u't':
        // Hour 12 already counts as P.
        out += time.hour < 12 ? u'A' : u'P';
        if (two) out += u'M';
        break;
      case u'\'': {
        if (two) {  // a doubled quote outside a quoted text is one quote
          out += u'\'';
          // Only two quotes are consumed, so in a run of three the third starts a quoted text.
          i += 2;
          continue;
        }
        // A quoted text; a doubled quote inside it is one quote.
        size_t j = i + 1;
        for (; j < picture.size(); ++j) {
          if (picture[j] != u'\'') {
            out += picture[j];
          } else if (j + 1 < picture.size() && picture[j + 1] == u'\'') {
            out += u'\'';
            ++j;
          } else {
            break;
          }
        }
        // This skips the closing quote; an unclosed quote copies to the end, and i then passes the
        // size, which ends the loop.
        i = j + 1;
        continue;
      }
      default:
        out.append(run, c);
        break;
    }
    // Letters beyond two of a kind repeat nothing more.
    i += run;
  }
  return out;
}

std::u16string HostTimePicture() {
  // The empty name takes LC_TIME from the environment.
  locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return u"HH:mm";
  // The string is copied before freelocale, because nl_langinfo_l's result belongs to the locale.
  const std::string format = nl_langinfo_l(T_FMT, locale);
  freelocale(locale);
  const bool twelveHours = format.find("%I") != std::string::npos || format.find("%l") != std::string::npos ||
                           format.find("%r") != std::string::npos;
  return twelveHours ? u"h:mm" : u"HH:mm";
}

}  // namespace mivo::platform
