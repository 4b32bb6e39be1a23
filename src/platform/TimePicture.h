// Times of day written by a format picture, as the handheld's time formatting takes them:
// h and hh (12-hour clock, without and with a leading zero), H and HH (24-hour clock), m and mm,
// s and ss, t and tt (the first letter of "AM"/"PM", the whole marker); text between single quotes
// stands as it is ('' is a quote); any other character stands as it is.
#pragma once

#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace mivo::platform {

std::u16string FormatTimePicture(const LocalTime& time, std::u16string_view picture);

// The picture of this machine's locale (LC_TIME) for hours and minutes: "h:mm" where the locale
// writes times on a 12-hour clock, "HH:mm" otherwise.
std::u16string HostTimePicture();

}  // namespace mivo::platform
