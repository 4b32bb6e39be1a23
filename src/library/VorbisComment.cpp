/*
 * Reads a Vorbis comment list into TagInfo. ParseVorbisComment skips the vendor string with
 * NextItem, reads the field count and hands each field to one FieldReader. FieldReader splits a
 * field at its first '=' and matches the name against kFieldNames in any ASCII case. It keeps the
 * first value of each kind. Text is decoded from at most kMaxValueBytes and cut to
 * kTagTextCapacity. Picture fields go to the CoverChoice when one is given.
 */
#include "library/VorbisComment.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "library/Base64.h"
#include "library/ByteOrder.h"
#include "library/TagText.h"

namespace mivo {
namespace {

using Bytes = std::span<const uint8_t>;

// Longest UTF-8 value decoded: enough for a full tag text even in four-byte characters.
constexpr size_t kMaxValueBytes = kTagTextCapacity * 4;
// Base64 characters that hold the picture type (the first four bytes of the structure).
constexpr size_t kPictureTypeCharacters = 8;

enum class Field { Title, Artist, Album, Comment, Genre, Date, Track, Picture, Other };

struct FieldName {
  std::string_view name;
  Field field;
};
constexpr std::array<FieldName, 9> kFieldNames{{
    {"TITLE", Field::Title},
    {"ARTIST", Field::Artist},
    {"ALBUM", Field::Album},
    {"COMMENT", Field::Comment},
    {"DESCRIPTION", Field::Comment},
    {"GENRE", Field::Genre},
    {"DATE", Field::Date},
    {"TRACKNUMBER", Field::Track},
    {"METADATA_BLOCK_PICTURE", Field::Picture},
}};

// ASCII only, so a name holding non-ASCII bytes never matches a known name.
uint8_t AsciiUpper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - ('a' - 'A')) : c; }

Field FieldOf(Bytes name) {
  for (const FieldName& known : kFieldNames) {
    if (known.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), known.name.begin(),
                   [](uint8_t c, char k) { return AsciiUpper(c) == static_cast<uint8_t>(k); }))
      return known.field;
  }
  return Field::Other;
}

std::u16string ValueText(Bytes value) {
  std::u16string text = DecodeUtf8Text(value.first(std::min(value.size(), kMaxValueBytes)));
  CutText(text, kTagTextCapacity);
  return text;
}

void OfferPicture(Bytes base64, CoverChoice& covers) {
  // The 8 Base64 characters decode to 6 bytes, enough for the 4-byte picture type. Once a front
  // cover is held, no further picture is decoded.
  if (covers.HasFrontCover() || base64.size() < kPictureTypeCharacters) return;
  auto head = DecodeBase64(base64.first(kPictureTypeCharacters));
  if (!head || !covers.Wants(BigEndian32(*head, 0))) return;
  // The whole structure is decoded only when Wants accepts the big-endian type read from those
  // first bytes.
  if (auto structure = DecodeBase64(base64)) covers.Offer(*structure);
}

class FieldReader {
 public:
  FieldReader(TagInfo& info, CoverChoice* covers) : info_(info), covers_(covers) {}

  void Read(Bytes field) {
    // Only the first '=' splits, so "ARTIST=A=B" gives the value "A=B"; a field without '=' is
    // ignored.
    auto equals = std::find(field.begin(), field.end(), uint8_t{'='});
    if (equals == field.end()) return;
    Bytes name = field.first(static_cast<size_t>(equals - field.begin()));
    Bytes value = field.subspan(name.size() + 1);
    Field kind = FieldOf(name);
    if (kind == Field::Picture) {
      if (covers_) OfferPicture(value, *covers_);
      return;
    }
    // Pictures are not marked in seen_, so every picture field is offered. A repeated text name
    // keeps its first value.
    if (kind == Field::Other || seen_[static_cast<size_t>(kind)]) return;
    seen_[static_cast<size_t>(kind)] = true;
    Store(kind, ValueText(value));
  }

 private:
  void Store(Field kind, std::u16string text) {
    switch (kind) {
      case Field::Title: info_.title = std::move(text); break;
      case Field::Artist: info_.artist = std::move(text); break;
      case Field::Album: info_.album = std::move(text); break;
      case Field::Comment: info_.comment = std::move(text); break;
      case Field::Genre: info_.genre = std::move(text); break;
      // The year comes from the first four characters: "2011-05-03" gives 2011.
      case Field::Date: info_.year = LeadingNumber(std::u16string_view(text).substr(0, 4)); break;
      case Field::Track: info_.track = LeadingNumber(text); break;
      case Field::Picture:
      case Field::Other: break;
    }
  }

  TagInfo& info_;
  CoverChoice* covers_;
  // One flag per kind before Other. Other never reaches an index because it returns earlier.
  std::array<bool, static_cast<size_t>(Field::Other)> seen_{};
};

// The bytes of the length-prefixed item at `at`, moving `at` past it; nullopt when it does not fit.
std::optional<Bytes> NextItem(Bytes comment, size_t& at) {
  // at never passes the list's end, since each step adds at most the remaining bytes, so this
  // subtraction cannot wrap.
  if (comment.size() - at < 4) return std::nullopt;
  uint32_t length = LittleEndian32(comment, at);
  // Comparing against the remaining bytes avoids computing at + 4 + length, which could overflow.
  if (length > comment.size() - at - 4) return std::nullopt;
  Bytes item = comment.subspan(at + 4, length);
  at += 4 + size_t{length};
  return item;
}

}  // namespace

bool ParseVorbisComment(std::span<const uint8_t> comment, TagInfo& info, CoverChoice* covers) {
  size_t at = 0;
  // After the vendor string, 4 more bytes must hold the field count.
  if (!NextItem(comment, at) || comment.size() - at < 4) return false;  // the vendor string
  uint32_t count = LittleEndian32(comment, at);
  at += 4;
  FieldReader reader(info, covers);
  // The count comes from the file. A count larger than the fields present ends at the first item
  // that does not fit, and the result is still true.
  for (uint32_t i = 0; i < count; ++i) {
    auto field = NextItem(comment, at);
    if (!field) break;
    reader.Read(*field);
  }
  return true;
}

}  // namespace mivo
