/*
 * FormatTimePicture must follow the picture: h and hh give the 12-hour hour without and with a
 * leading zero, hour 0 showing as 12, H and HH the 24-hour hour, m, mm, s and ss likewise, t and
 * tt one or both letters of PM, quoted text is copied, and a doubled quote writes one quote.
 */
#include "platform/TimePicture.h"

#include <gtest/gtest.h>

namespace mivo::platform {
namespace {

TEST(TimePicture, WritesTheTimeByThePicture) {
  const LocalTime morning{2009, 6, 1, 15, 9, 5, 7, 0};
  const LocalTime night{2009, 6, 1, 15, 0, 30, 0, 0};
  const LocalTime afternoon{2009, 6, 1, 15, 13, 45, 59, 0};
  struct Case {
    const LocalTime& time;
    std::u16string_view picture;
    std::u16string_view text;
  };
  for (const Case& c : {Case{morning, u"h:mm", u"9:05"}, Case{morning, u"hh:mm:ss", u"09:05:07"},
                        Case{afternoon, u"h:mm tt", u"1:45 PM"}, Case{afternoon, u"H:m:s t", u"13:45:59 P"},
                        Case{night, u"h:mm", u"12:30"}, Case{night, u"HH.mm", u"00.30"},
                        Case{afternoon, u"'at' H'h'mm", u"at 13h45"}, Case{morning, u"h''mm", u"9'05"},
                        Case{morning, u"'it''s' h", u"it's 9"}, Case{morning, u"", u""}}) {
    EXPECT_EQ(FormatTimePicture(c.time, c.picture), c.text) << std::string(c.picture.begin(), c.picture.end());
  }
}

}  // namespace
}  // namespace mivo::platform
