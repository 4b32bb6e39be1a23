/*
 * Converts player values to their MPRIS forms. UTF-16 paths become hashed track object paths or
 * file URIs through GLib's UTF-8 conversion, seconds become rounded microseconds, and fractions
 * become a clamped percent.
 */
#include "MprisValues.h"

#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mivo::mpris {

std::string TrackId(std::u16string_view path) {
  if (path.empty()) return kNoTrack;
  // FNV-1a over the UTF-16 code units: path elements may only hold [A-Za-z0-9_].
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char16_t unit : path) {
    hash ^= unit;
    hash *= 0x100000001b3ull;
  }
  // Sixteen hex digits plus the terminator; %016llx pads with zeros, so a hash of 0x1f is written
  // 000000000000001f.
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return std::string("/org/mpris/MediaPlayer2/mivo/track/") + text;
}

// Rounds to the nearest microsecond: 1.5 s gives 1500000.
int64_t Microseconds(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }

int VolumePercent(double fraction) {
  // NaN and infinities give 0. Otherwise 0.456 rounds 45.6 to 46, and 1.3 clamps to 1.0 and gives
  // 100.
  if (!std::isfinite(fraction)) return 0;
  return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100.0));
}

std::string Utf8(std::u16string_view text) {
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()), static_cast<glong>(text.size()),
                                nullptr, nullptr, nullptr);
  // When GLib refuses the text and returns null, the result is empty.
  std::string result = utf8 ? utf8 : "";
  g_free(utf8);
  return result;
}

std::string FileUri(std::u16string_view hostPath) {
  if (hostPath.empty()) return {};
  gchar* uri = g_filename_to_uri(Utf8(hostPath).c_str(), nullptr, nullptr);
  std::string result = uri ? uri : "";
  g_free(uri);
  return result;
}

}  // namespace mivo::mpris
