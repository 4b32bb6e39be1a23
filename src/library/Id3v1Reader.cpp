/*
 * Reads the fixed-layout ID3v1 fields of a file's last 128 bytes into a TagInfo.
 */
#include "library/Id3v1Reader.h"

#include "library/ByteOrder.h"
#include "library/TagText.h"

namespace mivo {
namespace {

constexpr size_t kFieldLength = 30;

// A fixed field padded with zero bytes or spaces.
std::u16string FieldText(std::span<const uint8_t> field) {
  std::u16string text = DecodeAnsiText(field);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace

bool ParseId3v1Tag(std::span<const uint8_t> last128, TagInfo& info) {
  if (last128.size() != kId3v1Length || !HasBytes(last128, 0, "TAG", 3)) return false;
  info.title = FieldText(last128.subspan(3, kFieldLength));
  info.artist = FieldText(last128.subspan(33, kFieldLength));
  info.album = FieldText(last128.subspan(63, kFieldLength));
  std::u16string year;
  // The four year bytes are widened one by one into UTF-16 so LeadingNumber can read them.
  for (uint8_t c : last128.subspan(93, 4)) year.push_back(c);
  info.year = LeadingNumber(year);
  // A zero at byte 125 marks version 1.1, whose byte 126 is the track; otherwise the track is left
  // as it was.
  if (last128[125] == 0) info.track = last128[126];
  return true;
}

}  // namespace mivo
